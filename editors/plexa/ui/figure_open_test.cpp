// ﾌｧｲﾙ → 開く in the figure editor as its program builds its window run
// (`CKorrinApp::PrepareWindowRun`, Qt's Japanese catalogue, the command
// line's document, the main frame), editing a part the worksheet handed
// over: the real file dialog is answered with a file and the real message
// boxes are closed by a timer. A damaged file, a file of another kind and
// a missing one each show the program's Japanese message (or Qt's, in
// Japanese), the figure being edited stays, and the close still hands it
// back; a good document replaces the drawing and is what the close hands
// back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <fstream>

#include "editors/figure/figure_document.h"
#include "editors/figure/shapes/shapes_polygon.h"
#include "editors/figure/shapes/shapes_line.h"
#include "editors/figureui/ui/message_box.h"
#include "editors/plexa/ui/figure_property_page.h"
#include "editors/plexa/ui/graph_page_registry.h"
#include "editors/plexa/ui/statistics_pages.h"
#include "editors/plexa/ui/main_frame.h"
#include "editors/plexa/ui/plexa_app.h"
#include "editors/plexa/ui/plexa_frame_test_support.h"
#include "editors/plexa/ui/tool_page_registry.h"
#include "editors/tools/core/controller_manager.h"
#include "platform/files/files_test_support.h"
#include "platform/gdi/qt/qt_catalogue.h"
#include "platform/storage/storage.h"

namespace {

// Answers the open dialog with the file asked for (once; a second showing
// of the dialog, after Qt refused the name, is cancelled) and every
// message box with its default button, keeping its text.
class figure_open_answerer {
  public:
    figure_open_answerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] { answer(); });
        timer_.start();
    }
    std::filesystem::path choose;
    std::vector<std::string> texts;
    // What the open dialog showed: its title, labels and buttons.
    std::vector<QString> dialog_texts;
    int dialogs = 0;

  private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal) return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            texts.push_back(box->text().toStdString());
            box->done(QMessageBox::Ok);
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        if (answered_ == dialog) {
            // Still showing once its 開く went: Qt refused the name.
            if (accepted_) dialog->reject();
            return;
        }
        answered_ = dialog;
        accepted_ = false;
        ++dialogs;
        dialog_texts = {dialog->windowTitle()};
        for (QLabel* l : dialog->findChildren<QLabel*>())
            if (l->isVisible()) dialog_texts.push_back(l->text());
        for (QAbstractButton* b : dialog->findChildren<QAbstractButton*>())
            if (b->isVisible()) dialog_texts.push_back(b->text());
        dialog->selectFile(QString::fromStdString(choose.string()));
        // Later than the selection's own queued work, as a click on 開く.
        QTimer::singleShot(20, dialog, [this, dialog] {
            accepted_ = true;
            QMetaObject::invokeMethod(dialog, "accept");
        });
    }
    QTimer timer_;
    // The dialog answered last; a dialog made later at the same address is
    // another one.
    QPointer<QFileDialog> answered_;
    bool accepted_ = false;
};

// Two or more Latin letters in a row, apart from a file's name.
bool figure_open_has_english(const std::string& text, const std::string& name) {
    QString rest = QString::fromStdString(text);
    rest.remove(QString::fromStdString(name));
    return QRegularExpression("[A-Za-z]{2,}").match(rest).hasMatch();
}

class PlexaOpen : public plexa_pages_kept_test {
  protected:
    void SetUp() override {
        StartProcess("figure_open_");
        // The window run installs Qt's Japanese catalogue first.
        const QList<QTranslator*> before = qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly);
        ASSERT_TRUE(install_qt_translations(*qApp)) << "Qt's Japanese catalogue is missing";
        for (QTranslator* t : qApp->findChildren<QTranslator*>(Qt::FindDirectChildrenOnly))
            if (!before.contains(t)) translator = t;
        part = dir->root / "frm001.zqd";
        app.SetCommandLine(
            ParseKorrinCommandLine({"/e:" + part.string(), "/area:180.00mm", "/zoom:100", "/school:2"}));
        app.PrepareWindowRun();
        doc = std::make_unique<ZmDocument>();
        ASSERT_EQ(app.OpenCommandLineDocument(*doc), kPlexaExitNormal);
        OpenFrame();
    }
    void TearDown() override {
        frame.reset();
        doc.reset();
        zv_set_message_answerer(nullptr);
        if (translator) {
            QCoreApplication::removeTranslator(translator);
            delete translator;
        }
        plexa_frame_test::TearDown();
    }
    static ZmObjectDatabase& db() { return *ZmModelManager::GetObjectDatabase(); }
    // A triangle in the drawing, as the polygon tool leaves one.
    static ZmPolygon* Triangle() {
        auto* p = static_cast<ZmPolygon*>(zm_factory().CreateFigure(ZmPolygon::kTypeId));
        p->SetVertices({{1000, 1000}, {5000, 1000}, {3000, 4000}});
        p->Update();
        db().AddObject(p, 1);
        return p;
    }
    // ﾌｧｲﾙ → 開く from the menu, the dialog answered with the path.
    void OpenFromMenu(figure_open_answerer& answers, const std::filesystem::path& path) {
        answers.choose = path;
        QAction* open = frame->Action(kPlexaCmdOpen);
        ASSERT_NE(open, nullptr);
        frame->UpdateCommands();
        ASSERT_TRUE(open->isEnabled());
        open->trigger();
    }
    // The type ids of the drawing's top-level figures, in order.
    static std::vector<int> Figures() {
        std::vector<ZmObject*> objects;
        db().GetObjects(objects);
        std::vector<int> ids;
        for (ZmObject* o : objects)
            ids.push_back(int(o->GetTypeId()));
        return ids;
    }
    // The figures a document on disk holds (another process's reading).
    static std::vector<int> FiguresIn(const std::filesystem::path& path) {
        std::vector<uint8_t> contents;
        std::string msg;
        EXPECT_EQ(stg_read_stream(path, "Contents", contents, msg), 0) << msg;
        ZmGroup back;
        int version = 0;
        EXPECT_EQ(zqd_read_contents(back, contents, false, version, msg), 0) << msg;
        std::vector<int> ids;
        for (int i = 0; i < back.GetChildCount(); ++i)
            ids.push_back(int(back.GetChildAt(i)->GetTypeId()));
        back.DestroyChildren();
        return ids;
    }

    std::filesystem::path part;
    QTranslator* translator = nullptr;
};

void figure_open_write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST_F(PlexaOpen, ARefusedFileShowsTheProgramsMessageAndTheFigureIsStillHandedBack) {
    Triangle();
    const std::vector<int> drawn = Figures();
    // A good document of a line, and its archive.
    const std::filesystem::path good = dir->root / "line.zqd";
    {
        std::vector<uint8_t> contents;
        auto* line = static_cast<ZmLine*>(zm_factory().CreateFigure(ZmLine::kTypeId));
        line->SetLine(0, 1000, 8000, 1000);
        line->Update();
        ZmGroup one;
        one.Add(line);
        contents = zqd_contents(one);
        one.DestroyChildren();
        std::string msg;
        ASSERT_EQ(stg_write_stream(good, "Contents", contents, msg), 0) << msg;
    }
    std::vector<uint8_t> archive;
    std::string why;
    ASSERT_EQ(stg_read_stream(good, "Contents", archive, why), 0) << why;
    const std::string file = file_bytes(good);
    const auto with_archive = [&](const char* name, std::vector<uint8_t> bytes) {
        const std::filesystem::path p = dir->root / name;
        std::string msg;
        EXPECT_EQ(stg_write_stream(p, "Contents", bytes, msg), 0) << msg;
        return p;
    };
    const auto with_bytes = [&](const char* name, const std::string& bytes) {
        const std::filesystem::path p = dir->root / name;
        figure_open_write(p, bytes);
        return p;
    };
    std::vector<uint8_t> newer = archive, other = archive, cut = archive;
    newer[13] = '5';  // "VER 115"
    other[1] = 'E';   // another program's document: "ZQE"
    cut.resize(cut.size() / 2);
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::white);
    ASSERT_TRUE(picture.save(QString::fromStdString((dir->root / "picture.png").string())));
    const struct {
        const char* name;
        std::filesystem::path path;
        const char* message;
    } cases[] = {
        {"text in a figure's name", with_bytes("words.zqd", "not a figure\n"), kZqdMsgBroken},
        {"a document cut in half", with_bytes("half.zqd", file.substr(0, file.size() / 2)), kZqdMsgBroken},
        {"an empty file", with_bytes("empty.zqd", ""), kZqdMsgBroken},
        {"an archive cut short", with_archive("cut.zqd", cut), kZqdMsgBroken},
        {"a newer program's figure", with_archive("newer.zqd", newer), kZqdMsgNewer},
        {"another program's document", with_archive("other.zqd", other), kZqdMsgWrongFormat},
        {"a picture", dir->root / "picture.png", kZqdMsgWrongFormat},
        {"a figure's name in capitals", with_bytes("LINE.ZQD", file), kZqdMsgWrongFormat},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        figure_open_answerer answers;
        OpenFromMenu(answers, c.path);
        EXPECT_EQ(answers.dialogs, 1);
        EXPECT_EQ(answers.texts, (std::vector<std::string>{c.message}));
        EXPECT_EQ(Figures(), drawn);
    }
    // The triangle goes back to the worksheet as it is drawn.
    figure_open_answerer answers;
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(answers.texts.empty());
    EXPECT_EQ(app.ExitCode(), kPlexaExitNormal);
    ASSERT_TRUE(std::filesystem::exists(part));
    EXPECT_EQ(FiguresIn(part), drawn);
    EXPECT_TRUE(std::filesystem::exists(dir->root / "frm001.emf"));
    EXPECT_EQ(file_bytes(dir->root / "frm001.txt").rfind("zoom=100\r\n", 0), 0u);
}

TEST_F(PlexaOpen, AMissingFileIsRefusedInJapaneseAndNothingChanges) {
    Triangle();
    const std::vector<int> drawn = Figures();
    figure_open_answerer answers;
    OpenFromMenu(answers, dir->root / "gone.zqd");
    EXPECT_EQ(answers.dialogs, 1);
    // The dialog's own refusal, in Qt's Japanese catalogue.
    ASSERT_EQ(answers.texts.size(), 1u);
    EXPECT_FALSE(figure_open_has_english(answers.texts[0], "gone.zqd")) << answers.texts[0];
    // The dialog itself speaks Japanese.
    for (const QString& t : answers.dialog_texts)
        EXPECT_FALSE(figure_open_has_english(t.toStdString(), "")) << t.toStdString();
    EXPECT_EQ(Figures(), drawn);
    EXPECT_TRUE(frame->close());
    EXPECT_EQ(answers.texts.size(), 1u);
    EXPECT_EQ(FiguresIn(part), drawn);
}

TEST_F(PlexaOpen, AGoodDocumentReplacesTheDrawingAndIsHandedBack) {
    Triangle();
    const std::filesystem::path good = dir->root / "line.zqd";
    {
        auto* line = static_cast<ZmLine*>(zm_factory().CreateFigure(ZmLine::kTypeId));
        line->SetLine(0, 1000, 8000, 1000);
        line->Update();
        ZmGroup one;
        one.Add(line);
        const std::vector<uint8_t> contents = zqd_contents(one);
        one.DestroyChildren();
        std::string msg;
        ASSERT_EQ(stg_write_stream(good, "Contents", contents, msg), 0) << msg;
    }
    figure_open_answerer answers;
    OpenFromMenu(answers, good);
    EXPECT_TRUE(answers.texts.empty());
    EXPECT_EQ(Figures(), (std::vector<int>{int(ZmLine::kTypeId)}));
    EXPECT_TRUE(frame->close());
    EXPECT_TRUE(answers.texts.empty());
    EXPECT_EQ(FiguresIn(part), (std::vector<int>{int(ZmLine::kTypeId)}));
}

}  // namespace
