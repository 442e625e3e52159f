#include "editors/figureui/ui/editor_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>
#include <vector>

namespace {

std::vector<std::pair<const zv_icon_entry*, int>>& added_tables() {
    static std::vector<std::pair<const zv_icon_entry*, int>> tables;
    return tables;
}

std::vector<std::pair<const zv_icon_entry*, int>>& cursor_tables() {
    static std::vector<std::pair<const zv_icon_entry*, int>> tables;
    return tables;
}

// An icon whose picture is decoded when it is first drawn or measured: a
// palette makes hundreds of buttons, most of them on pages not shown.
class png_icon_engine : public QIconEngine {
  public:
    explicit png_icon_engine(const zv_icon_entry& e) : entry_(e) {}
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().actualSize(size, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return icon().pixmap(size, scale, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QIconEngine* clone() const override { return new png_icon_engine(*this); }

  private:
    const QIcon& icon() {
        if (!decoded_) {
            decoded_ = true;
            QPixmap p;
            if (p.loadFromData(entry_.png, uint(entry_.size), "PNG")) icon_ = QIcon(p);
        }
        return icon_;
    }
    zv_icon_entry entry_;
    bool decoded_ = false;
    QIcon icon_;
};

// The icon of an id in a table; false when the table has none.
bool icon_of(const zv_icon_entry* table, int size, int id, QIcon& icon) {
    for (int i = 0; i < size; ++i)
        if (table[i].id == id) {
            icon = QIcon(new png_icon_engine(table[i]));
            return true;
        }
    return false;
}

}  // namespace

void zv_add_icon_table(const zv_icon_entry* table, int size) {
    auto& tables = added_tables();
    if (std::find(tables.begin(), tables.end(), std::make_pair(table, size)) == tables.end())
        tables.emplace_back(table, size);
}

QIcon zv_load_icon(int id) {
    QIcon icon;
    if (icon_of(zv_icon_table, zv_icon_table_size, id, icon)) return icon;
    for (const auto& [table, size] : added_tables())
        if (icon_of(table, size, id, icon)) break;
    return icon;
}

void zv_add_cursor_table(const zv_icon_entry* table, int size) {
    auto& tables = cursor_tables();
    if (std::find(tables.begin(), tables.end(), std::make_pair(table, size)) == tables.end())
        tables.emplace_back(table, size);
}

QCursor zv_load_cursor(int id) {
    for (const auto& [table, size] : cursor_tables())
        for (int i = 0; i < size; ++i)
            if (table[i].id == id) {
                QPixmap p;
                if (p.loadFromData(table[i].png, uint(table[i].size), "PNG"))
                    return QCursor(p, p.width() / 2, p.height() / 2);
            }
    return QCursor(Qt::ArrowCursor);
}
