#pragma once

#include <QAbstractListModel>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kelo {

// How a list of `oldCount` rows becomes one of `newCount` rows, given which rows are equal: the
// rows outside the common head and tail change, the shorter middle in place and the rest removed
// or inserted at its end. An identical list changes nothing. A plain value.
struct RowChanges {
    qsizetype first = 0;    // the first row that differs
    qsizetype changed = 0;  // rows from `first` whose content changes in place
    qsizetype removed = 0;  // rows removed after those
    qsizetype inserted = 0; // rows inserted after those
    friend bool operator==(const RowChanges&, const RowChanges&) = default;

    // `same(i, j)`: whether old row i shows what new row j shows.
    static RowChanges between(qsizetype oldCount, qsizetype newCount,
                              const std::function<bool(qsizetype, qsizetype)>& same);
};

// A list model that replaces its rows by announcing only the rows that changed, so that views
// keep their place over an identical or similar list. UI thread only.
class ChangingRowsModel : public QAbstractListModel {
    Q_OBJECT
    // Known to QML only as the base of the list models; the models name it with its namespace,
    // as Qt 6.4's type registrar does not resolve a base without.
    QML_ANONYMOUS

public:
    using QAbstractListModel::QAbstractListModel;

protected:
    // Announces `changes` around `commit`, which switches the model to the new rows.
    void replaceRows(const RowChanges& changes, const std::function<void()>& commit);

    // Switches `rows` to `next`, announcing only the rows that differ by ==. Returns whether the
    // number of rows changed.
    template <typename Row>
    bool replaceList(std::vector<Row>& rows, std::vector<Row> next) {
        return replaceListWith(rows, next, [&] { rows = std::move(next); });
    }
    // The same for rows shared with their source: the same list again changes nothing, and no
    // row is copied.
    template <typename Row>
    bool replaceList(std::shared_ptr<const std::vector<Row>>& rows,
                     std::shared_ptr<const std::vector<Row>> next) {
        if (rows == next) return false;
        return replaceListWith(*rows, *next, [&] { rows = std::move(next); });
    }

private:
    // Announces how `old` becomes `now` around `commit`, which makes the model show `now`.
    template <typename Row>
    bool replaceListWith(const std::vector<Row>& old, const std::vector<Row>& now,
                         const std::function<void()>& commit) {
        const auto changes = RowChanges::between(
            static_cast<qsizetype>(old.size()), static_cast<qsizetype>(now.size()),
            [&](qsizetype i, qsizetype j) {
                return old[static_cast<std::size_t>(i)] == now[static_cast<std::size_t>(j)];
            });
        const bool resized = old.size() != now.size();
        replaceRows(changes, commit);
        return resized;
    }
};

} // namespace kelo
