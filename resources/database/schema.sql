-- The problem database: the system database "varnoSystem.db", its staging
-- copy "varnoSystemTemp.db" and every book's own database "<book id>.db" have
-- these tables. Column order is the order in which the statements of
-- etc/sqlite3.property read and write them; the widths in the comments are
-- those of the program's records (text bytes including the terminator).
-- Keys make a repeated row a constraint violation, which the copies skip.

-- Book categories ("01" 中学, "02" 高校入試, "03" 高校, "04" 大学入試).
CREATE TABLE IF NOT EXISTS CategoryInfo (
  CategoryCode TEXT NOT NULL PRIMARY KEY,   -- 8
  CategoryName TEXT                         -- 64
);

-- School years of the books.
CREATE TABLE IF NOT EXISTS GradeInfo (
  GradeCode TEXT NOT NULL PRIMARY KEY,      -- 8
  GradeName TEXT                            -- 64
);

-- Kinds of books (textbook companions, workbooks, entrance examinations).
CREATE TABLE IF NOT EXISTS TypeInfo (
  KindCode TEXT NOT NULL PRIMARY KEY,       -- 8
  KindName TEXT                             -- 64
);

-- The installed books; the book id names the book's folder in Data and its
-- database "<book id>.db". The edition is year, month and day as eight digits.
CREATE TABLE IF NOT EXISTS BookInfo (
  BookID TEXT NOT NULL PRIMARY KEY,         -- 32
  CategoryCode TEXT,                        -- 8
  GradeCode TEXT,                           -- 8
  KindCode TEXT,                            -- 8
  BookName TEXT,                            -- 128
  BookSortNo INTEGER,
  GroupCode TEXT,                           -- 32: the book tree's group
  SubGroupCode TEXT,                        -- 32
  GroupName TEXT,                           -- 128
  PublisherCode TEXT,                       -- 32
  SubGroupName TEXT,                        -- 128
  Edition TEXT,                             -- 32
  QuestCount INTEGER,
  PublisherName TEXT                        -- 128
);

-- The problems of the installed books. FolderName is the book folder of the
-- problem's files (<folder>/<id>.vndat, <folder>/Parts/<id>_D.vncab);
-- DeleteFlag 1 marks a problem that an update removes; UpdateDate is
-- "yyyy/mm/dd".
CREATE TABLE IF NOT EXISTS QuestInfo (
  QuestID TEXT NOT NULL PRIMARY KEY,        -- 32
  FolderName TEXT,                          -- 32
  QuestTitle TEXT,                          -- 512
  LevelCode INTEGER,                        -- 4
  BookID TEXT,                              -- 32
  PageNo TEXT,                              -- 32
  CategoryCode TEXT,                        -- 32
  QuestNo TEXT,                             -- 32
  TypeCode TEXT,                            -- 32
  DeleteFlag INTEGER DEFAULT 0,
  ViewpointCode TEXT,                       -- 32
  QuestSortNo INTEGER,                      -- 32
  TypeName TEXT,                            -- 128
  SourceCode TEXT,                          -- 32
  ViewpointName TEXT,                       -- 128
  UpdateDate TEXT,                          -- 32
  SubQuestCount INTEGER,
  SourceName TEXT                           -- 128
);

-- The new rows of the problems an update package changes or adds, with the
-- columns of QuestInfo; the update writes them into QuestInfo.
CREATE TABLE IF NOT EXISTS QuestInfoNew (
  QuestID TEXT NOT NULL PRIMARY KEY,
  FolderName TEXT,
  QuestTitle TEXT,
  LevelCode INTEGER,
  BookID TEXT,
  PageNo TEXT,
  CategoryCode TEXT,
  QuestNo TEXT,
  TypeCode TEXT,
  DeleteFlag INTEGER DEFAULT 0,
  ViewpointCode TEXT,
  QuestSortNo INTEGER,
  TypeName TEXT,
  SourceCode TEXT,
  ViewpointName TEXT,
  UpdateDate TEXT,
  SubQuestCount INTEGER,
  SourceName TEXT
);

-- The small problems of each problem.
CREATE TABLE IF NOT EXISTS ItemInfo (
  ItemID TEXT NOT NULL PRIMARY KEY,         -- 44: problem id, "_", two digits
  QuestID TEXT,                             -- 32
  ItemTitle TEXT,                           -- 128
  LevelCode TEXT,                           -- 4
  ItemNo TEXT,                              -- 32
  ItemSortNo INTEGER,
  TypeCode TEXT,                            -- 32
  ViewpointCode TEXT,                       -- 32
  TypeName TEXT,                            -- 128
  SourceCode TEXT,                          -- 32
  ViewpointName TEXT,                       -- 128
  UpdateDate TEXT,                          -- 32
  DeleteFlag INTEGER DEFAULT 0,
  AnswerKind TEXT,                          -- 32
  Remarks TEXT                              -- 128
);

-- The headings of the classification levels of each category: level kind
-- 1 章, 2 節, 3 項, 4 to 6 内容 (大学名, 学部, 科目, 領域 for entrance examinations).
CREATE TABLE IF NOT EXISTS CategoryKeyTypeBSInfo (
  KeyTypeCode TEXT NOT NULL,                -- 32
  CategoryCode TEXT NOT NULL,               -- 8
  KeyTypeName TEXT,                         -- 128
  LevelKind TEXT,                           -- 32
  PRIMARY KEY (KeyTypeCode, CategoryCode)
);

-- The classification keys of the books: chapters, sections, items and
-- contents, each of a key type.
CREATE TABLE IF NOT EXISTS KeyInfo (
  KeyID TEXT NOT NULL,                      -- 32
  BookID TEXT NOT NULL,                     -- 32
  KeyTypeCode TEXT,                         -- 32
  KeyName TEXT,                             -- 128
  KeySortNo INTEGER,
  KeyNote TEXT,                             -- 128
  PRIMARY KEY (BookID, KeyID)
);

-- Where a problem stands in its book's classification: one row per path,
-- chapter, section, item and up to three contents ("" for none).
CREATE TABLE IF NOT EXISTS QuestKeyBSInfo (
  QuestID TEXT NOT NULL,                    -- 32
  ChapterKeyID TEXT NOT NULL DEFAULT '',    -- 32
  SectionKeyID TEXT NOT NULL DEFAULT '',    -- 32
  ItemKeyID TEXT NOT NULL DEFAULT '',       -- 32
  Content1KeyID TEXT NOT NULL DEFAULT '',   -- 32
  Content2KeyID TEXT NOT NULL DEFAULT '',   -- 32
  Content3KeyID TEXT NOT NULL DEFAULT '',   -- 32
  PRIMARY KEY (QuestID, ChapterKeyID, SectionKeyID, ItemKeyID, Content1KeyID, Content2KeyID, Content3KeyID)
);

-- Every issue of a problem: printed 1, saved 2, PDF 3, docx 4; the time is
-- fourteen digits, year to second.
CREATE TABLE IF NOT EXISTS MakeQuestHistory (
  QuestID TEXT NOT NULL,                    -- 32
  BookID TEXT NOT NULL,                     -- 32
  IssueNo INTEGER NOT NULL,
  IssueKind INTEGER,
  IssueTime TEXT,                           -- 32
  PRIMARY KEY (QuestID, BookID, IssueNo)
);

-- The teacher's favourite problems ("80000000" as the book of own problems).
CREATE TABLE IF NOT EXISTS FavoriteQuest (
  QuestID TEXT NOT NULL,                    -- 32
  BookID TEXT NOT NULL,                     -- 32
  QuestTitle TEXT,                          -- 512
  Label TEXT,                               -- 128
  RegistrationTime TEXT,                    -- 32: "%Y%m%d%H%M%S"
  PRIMARY KEY (QuestID, BookID)
);

-- Print-head templates: ids below 10000000 come with the database.
CREATE TABLE IF NOT EXISTS PrintHead (
  HeadID TEXT NOT NULL PRIMARY KEY,         -- 32
  HeadName TEXT,                            -- 512
  HeadText TEXT,                            -- 524288: one frame element
  RegistrationStamp TEXT                    -- 48: year to minute, twelve digits
);

-- The teacher's own problems (ids beginning with 8). SearchString joins the
-- search forms of title, description and author for the own-problem search.
CREATE TABLE IF NOT EXISTS MydbQuest (
  QuestID TEXT NOT NULL PRIMARY KEY,        -- 9
  QuestTitle TEXT,                          -- 512
  QuestTitleSearch TEXT,                    -- 512
  LevelCode INTEGER,                        -- 4
  QuestExplanation TEXT,                    -- 1024
  QuestExplanationSearch TEXT,              -- 1024
  RegistrationName TEXT,                    -- 512
  RegistrationNameSearch TEXT,              -- 512
  RegistrationDate TEXT,                    -- 9: YYYYMMDD
  RegistrationVer TEXT,                     -- 36
  KindCode INTEGER,
  SubjectCode INTEGER,
  MinorQuestNum INTEGER,
  SearchString TEXT GENERATED ALWAYS AS (
    ifnull(QuestTitleSearch, '') || char(10) || ifnull(QuestExplanationSearch, '') || char(10) ||
    ifnull(RegistrationNameSearch, '')) VIRTUAL
);

-- The classification keys bound to each own problem (up to five).
CREATE TABLE IF NOT EXISTS MydbQuestKeyBSInfo (
  BindingID TEXT NOT NULL PRIMARY KEY,      -- 32: eight digits
  QuestID TEXT NOT NULL,                    -- 32
  MydbKeyID TEXT NOT NULL                   -- 32
);

-- The characters the search forms replace and their replacements.
CREATE TABLE IF NOT EXISTS ConvertTitle (
  ConvertID TEXT NOT NULL PRIMARY KEY,      -- 32
  SourceChar TEXT,                          -- 32
  ConvertChar TEXT,                         -- 32
  SortNo INTEGER
);

-- The classification keys of own problems: categories (level 0, parent "")
-- and four levels below them. ConvertKey is the key's code in packages of
-- other installations, through which imported keys become these keys.
CREATE TABLE IF NOT EXISTS MydbKeyInfo (
  MydbKeyID TEXT NOT NULL PRIMARY KEY,      -- 32: eight digits
  MydbKeyName TEXT,                         -- 128
  KeyLevel TEXT,                            -- 4
  ConvertKey TEXT,                          -- 512
  ParentKeyID TEXT                          -- 32
);

-- Indexes of the book loads, the lookups by problem and the deletions.
CREATE INDEX IF NOT EXISTS QuestInfo_Book ON QuestInfo (FolderName, QuestSortNo, QuestID);
CREATE INDEX IF NOT EXISTS QuestInfo_IdBook ON QuestInfo (QuestID || FolderName);
CREATE INDEX IF NOT EXISTS ItemInfo_Quest ON ItemInfo (QuestID);
CREATE INDEX IF NOT EXISTS QuestKeyBSInfo_Chapter ON QuestKeyBSInfo (ChapterKeyID);
CREATE INDEX IF NOT EXISTS QuestKeyBSInfo_Section ON QuestKeyBSInfo (SectionKeyID);
CREATE INDEX IF NOT EXISTS QuestKeyBSInfo_Item ON QuestKeyBSInfo (ItemKeyID);
CREATE INDEX IF NOT EXISTS QuestKeyBSInfo_Content1 ON QuestKeyBSInfo (Content1KeyID);
CREATE INDEX IF NOT EXISTS QuestKeyBSInfo_Content2 ON QuestKeyBSInfo (Content2KeyID);
CREATE INDEX IF NOT EXISTS QuestKeyBSInfo_Content3 ON QuestKeyBSInfo (Content3KeyID);
CREATE INDEX IF NOT EXISTS MakeQuestHistory_Book ON MakeQuestHistory (BookID, IssueTime);
CREATE INDEX IF NOT EXISTS FavoriteQuest_Book ON FavoriteQuest (BookID);
CREATE INDEX IF NOT EXISTS MydbQuestKeyBSInfo_Quest ON MydbQuestKeyBSInfo (QuestID);
CREATE INDEX IF NOT EXISTS MydbQuestKeyBSInfo_Key ON MydbQuestKeyBSInfo (MydbKeyID);
CREATE INDEX IF NOT EXISTS MydbKeyInfo_Parent ON MydbKeyInfo (ParentKeyID);
