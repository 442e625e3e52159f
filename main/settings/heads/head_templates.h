// Print-head templates: the title block of a print ("ptheader" frame) or
// its all-answers heading ("zenkaito" frame) kept under a name in the
// system database's PrintHead table, with a folder per template below the
// data root ("UserCreate/PrintheadTemplate/<id>") that holds its preview
// picture "<id>.bmp" and, in "Parts", copies of the part files its head
// text refers to.
//
// Ids are eight decimal digits: below 10000000 the built-in templates that
// come with the database (undated, never deleted), from 10000000 upwards the
// teacher's. An id that is not eight digits names no template folder, so a
// stored or typed id can never reach a path outside the template folders.
//
// Every operation opens the database of the data folder it is given for
// its own statements and closes it again; values are bound, never spliced.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// One template: id, name and head text (one frame element) in UTF-8, and
// the registration stamp (year to minute, twelve digits; empty for the
// built-in ones).
struct tagPrinthead {
    std::string id;
    std::string name;
    std::string head;
    std::string stamp;
};

constexpr int kMaxPrintHeadTemplates = 100;
constexpr int32_t kFirstUserTemplateId = 10000000;
// What the template record takes of a row; longer values are cut at a
// character boundary when the list is loaded.
constexpr std::size_t kTemplateIdBytes = 31, kTemplateNameBytes = 511, kTemplateHeadBytes = 524287,
                      kTemplateStampBytes = 31;

// True for an id of exactly eight decimal digits.
bool IsTemplateId(std::string_view id);
// The id read as a decimal number (its leading digits; 0 for none).
int32_t TemplateIdValue(std::string_view id);
// True for a teacher's template (an id of 10000000 or more).
bool IsUserTemplate(std::string_view id);

// The number of templates in the data folder's database. 1 with a count
// above 0, 0 with a count of 0; -1 when the database cannot be opened or
// the statement cannot run (count left unchanged, no message).
int CountPrintHeadTemplates(const std::filesystem::path& data_folder, int& count);
// Appends one record per template, in ascending id order; the number of
// rows. 0 with M0079 in msg when the database cannot be opened.
int LoadPrintHeadTemplates(const std::filesystem::path& data_folder, std::vector<tagPrinthead>& list,
                           std::string& msg);

// The id of a new template over a list in id order: "10000000" without a
// teacher's template or when 10000000 is free, else the first free number
// after a teacher's id ("-1" for an empty list).
std::string MakeNextTemplateId(const std::vector<tagPrinthead>& list);
// "新しいプリントヘッド" and the smallest positive number no stored name
// carries after that prefix.
std::u16string MakeDefaultTemplateName(const std::vector<tagPrinthead>& list);
// Year, month, day, hour and minute run together ("201503071105").
std::string MakeTemplateStamp(const std::tm& local);

// Stores the head text as a new template (id and default name made from
// the stored ones, the stamp from now) inside one transaction. 1 with the
// stored record; 0 when nothing was stored (M0079 in msg when the database
// cannot be opened). An empty table stores nothing: it has no id to give
// ("-1").
int InsertPrintHeadTemplate(const std::filesystem::path& data_folder, const std::string& head_text,
                            const std::tm& now, tagPrinthead& stored, std::string& msg);
// Renames (name in UTF-8) or deletes the template of that id. True when the
// statement ran; false with M0079 when the database cannot be opened, false
// when the statement fails.
bool RenamePrintHeadTemplate(const std::filesystem::path& data_folder, const std::string& name,
                             const std::string& id, std::string& msg);
bool DeletePrintHeadTemplate(const std::filesystem::path& data_folder, const std::string& id, std::string& msg);

// The template folder of the id below the data root (with_parts: its
// "Parts" folder), each level made when missing. Empty for an id that is
// not eight digits.
std::filesystem::path MakeTemplateFolder(const std::filesystem::path& data_root, std::string_view id,
                                         bool with_parts);
// Deletes the template's folder with everything in it, and nothing else:
// only an eight-digit id's folder directly inside the template folders, not
// a link. True when it was removed.
bool DeleteTemplateFolder(const std::filesystem::path& data_root, std::string_view id);

// The head text in a document marked with "<target-frame />" in front of
// the head's frame: every "<pend />" removed, from behind the marker up to
// and with the first "</frame>" behind it. False when either is missing.
bool HeadTextOfMarkedDocument(std::string marked, std::string& head);
