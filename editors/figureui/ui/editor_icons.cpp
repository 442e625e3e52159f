#include "editors/figureui/ui/editor_icons.h"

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

QIcon icon_of(const zv_icon_entry* table, int size, int id) {
    for (int i = 0; i < size; ++i)
        if (table[i].id == id) {
            QPixmap p;
            if (!p.loadFromData(table[i].png, uint(table[i].size), "PNG")) return {};
            return QIcon(p);
        }
    return {};
}

}  // namespace

void zv_add_icon_table(const zv_icon_entry* table, int size) {
    auto& tables = added_tables();
    if (std::find(tables.begin(), tables.end(), std::make_pair(table, size)) == tables.end())
        tables.emplace_back(table, size);
}

QIcon zv_load_icon(int id) {
    QIcon icon = icon_of(zv_icon_table, zv_icon_table_size, id);
    for (const auto& [table, size] : added_tables()) {
        if (!icon.isNull()) break;
        icon = icon_of(table, size, id);
    }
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
