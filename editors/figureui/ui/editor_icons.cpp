#include "editors/figureui/ui/editor_icons.h"

#include <QPixmap>

QIcon zv_load_icon(int id) {
    for (int i = 0; i < zv_icon_table_size; ++i)
        if (zv_icon_table[i].id == id) {
            QPixmap p;
            if (!p.loadFromData(zv_icon_table[i].png, uint(zv_icon_table[i].size), "PNG")) return {};
            return QIcon(p);
        }
    return {};
}
