#pragma once

#include <QAbstractListModel>
#include <QObject>
#include <QtQml/qqml.h>

namespace kelo {

// Qt 6.4 describes neither QAbstractItemModel nor (outside Qt Quick Templates) its list form to
// QML's tools, so qmllint could not tell that our list models are objects. These describe them,
// anonymous: QML code cannot name or make them.
struct ItemModelForeign {
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

struct ListModelForeign {
    Q_GADGET
    QML_FOREIGN(QAbstractListModel)
    QML_ANONYMOUS
};

} // namespace kelo
