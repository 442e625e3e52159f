#include "main/format/ui/bulk_trans_dlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "main/commands/edit_commands.h"
#include "main/compose/fonts.h"
#include "main/document/files/option_lists.h"
#include "main/editengine/document_style.h"
#include "main/text/units.h"

namespace {

QString qt(const std::u16string& s) {
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

std::u16string wide(const QString& s) {
    return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), std::size_t(s.size()));
}

// A list with an empty first entry, then the names; its drop-down as wide
// as its longest entry.
void fill(QComboBox* box, const std::vector<QString>& names) {
    box->clear();
    box->addItem(QString());
    int widest = 0;
    const QFontMetrics m(box->font());
    for (const QString& n : names) {
        box->addItem(n);
        widest = std::max(widest, m.horizontalAdvance(n));
    }
    box->view()->setMinimumWidth(widest + m.averageCharWidth() + 4 + 16);
    box->setCurrentIndex(0);
}

std::vector<QString> faces(const std::vector<installed_font>& fonts, bool sorted) {
    std::vector<QString> names;
    for (const installed_font& f : fonts) names.push_back(QString::fromStdString(f.face));
    if (sorted) std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

CBulkTransDlg::CBulkTransDlg(const bulk_format_env& env, const std::vector<installed_font>& jfonts,
                             const std::vector<installed_font>& lfonts, const std::filesystem::path& options_file,
                             QWidget* parent)
    : QDialog(parent), env_(env), options_file_(options_file) {
    setWindowTitle(QStringLiteral("書式の一括変換"));
    const char* const titles[2] = {"問題・テキストブロック", "答・解説"};
    auto* all = new QVBoxLayout(this);
    auto* fonts_row = new QHBoxLayout;
    auto* spacing_row = new QHBoxLayout;
    for (int k = 0; k < 2; ++k) {
        auto* group = new QGroupBox(QString::fromUtf8(titles[k]));
        auto* g = new QGridLayout(group);
        jfont_[k] = new QComboBox;
        lfont_[k] = new QComboBox;
        size_[k] = new QComboBox;
        fill(jfont_[k], faces(jfonts, false));
        fill(lfont_[k], faces(lfonts, true));
        g->addWidget(new QLabel(QStringLiteral("和文フォント")), 0, 0);
        g->addWidget(jfont_[k], 0, 1, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("欧文フォント")), 1, 0);
        g->addWidget(lfont_[k], 1, 1, 1, 2);
        g->addWidget(new QLabel(QStringLiteral("文字サイズ")), 2, 0);
        g->addWidget(size_[k], 2, 1);
        g->addWidget(new QLabel(QStringLiteral("ポイント")), 2, 2);
        fonts_row->addWidget(group);

        auto* spacing_group = new QGroupBox(QString::fromUtf8(titles[k]));
        auto* s = new QHBoxLayout(spacing_group);
        spacing_[k] = new QLineEdit;
        spacing_[k]->setFixedWidth(64);
        spacing_[k]->setAlignment(Qt::AlignRight);
        s->addWidget(new QLabel(QStringLiteral("行間アキ")));
        s->addWidget(spacing_[k]);
        s->addWidget(new QLabel(QStringLiteral("ポイント")));
        s->addStretch();
        spacing_row->addWidget(spacing_group);
    }
    all->addLayout(fonts_row);
    all->addLayout(spacing_row);
    all->addWidget(new QLabel(QStringLiteral("※「文字サイズ」を変更する場合，対象となる内容に応じて処理に時間を要します。")));
    all->addWidget(new QLabel(QStringLiteral("※一括変換で設定した「行間アキ」は，問題を出題後も引き継がれます。")));
    convert_ = new QPushButton(QStringLiteral("変換"));
    cancel_ = new QPushButton(QStringLiteral("キャンセル"));
    convert_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(convert_);
    buttons->addWidget(cancel_);
    all->addLayout(buttons);
    connect(convert_, &QPushButton::clicked, this, [this] { OnConvert(); });
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    OnInitDialog();
}

void CBulkTransDlg::OnInitDialog() {
    std::vector<option_entry> entries;
    std::string msg;
    int preset = 0;
    std::vector<QString> sizes;
    if (read_option_list(entries, 30, preset, options_file_, "moji_size", msg) > 0)
        for (const option_entry& e : entries) sizes.push_back(qt(e.text));
    for (QComboBox* box : size_) {
        box->clear();
        if (sizes.empty()) continue;
        box->addItem(QString());
        for (const QString& s : sizes) box->addItem(s);
        box->setCurrentIndex(0);
    }
    if (!env_.commands || !env_.commands->env().doc || !env_.style || !env_.kept) return;
    CPrintDoc& doc = *env_.commands->env().doc;
    const fcmini_ctx* ctx = doc.env.ctx;
    const std::string_view text = doc.m_xmlText ? std::string_view(*doc.m_xmlText) : std::string_view();
    for (int k = 0; k < 2; ++k)
        spacing_[k]->setText(ctx ? qt(BulkLineSpacingBoxText(text, k, *ctx, *env_.style, *env_.kept)) : QString());
}

bulk_format_values CBulkTransDlg::values() const {
    bulk_format_values v;
    for (int k = 0; k < 2; ++k) {
        v.jfont[k] = wide(jfont_[k]->currentText());
        v.lfont[k] = wide(lfont_[k]->currentText());
        // A size entry that is no number, or a negative one, is none.
        const double size = c_strtod(size_[k]->currentText().toStdString());
        v.size[k] = size > 0.0 ? float(size) : 0.0f;
        v.spacing[k] = wide(spacing_[k]->text());
    }
    return v;
}

int CBulkTransDlg::OnConvert() {
    const std::string_view text = env_.commands && env_.commands->env().doc && env_.commands->env().doc->m_xmlText
                                      ? std::string_view(*env_.commands->env().doc->m_xmlText)
                                      : std::string_view();
    const bool underlined = ProblemFramesHaveUnderline(text) == 1;
    for (int k = 0; k < 2; ++k) {
        std::u16string box = wide(spacing_[k]->text());
        const int refused = CheckBulkLineSpacing(box, accepted_[k], underlined, env_.ui);
        spacing_[k]->setText(qt(box));
        if (refused) {
            spacing_[k]->setFocus();
            return -1;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const int r = RunBulkFormatConversion(env_, values());
    QApplication::restoreOverrideCursor();
    if (r == 1) accept();
    return r;
}
