/*
 * Compares two lists from both ends and announces the difference through Qt's row signals,
 * switching to the new rows at the point those signals require.
 */
#include "app/views/models/row_changes.h"

#include <algorithm>

namespace kelo {

RowChanges RowChanges::between(qsizetype oldCount, qsizetype newCount,
                               const std::function<bool(qsizetype, qsizetype)>& same) {
    const qsizetype shorter = std::min(oldCount, newCount);
    qsizetype head = 0;
    while (head < shorter && same(head, head))
        ++head;
    qsizetype tail = 0;
    // Bounded by what the head left, so no row counts twice: two equal rows becoming one give head
    // 1, tail 0 and one removal.
    while (tail < shorter - head && same(oldCount - 1 - tail, newCount - 1 - tail))
        ++tail;
    const qsizetype oldMiddle = oldCount - head - tail;
    const qsizetype newMiddle = newCount - head - tail;
    RowChanges changes;
    changes.first = head;
    // With 10 old and 12 new rows, head 3 and tail 5, the middles are 2 and 4: two rows change and
    // two are inserted.
    changes.changed = std::min(oldMiddle, newMiddle);
    changes.removed = oldMiddle - changes.changed;
    changes.inserted = newMiddle - changes.changed;
    return changes;
}

void ChangingRowsModel::replaceRows(const RowChanges& changes, const std::function<void()>& commit) {
    const qsizetype after = changes.first + changes.changed;
    // At least one of `removed` and `inserted` is 0, so one branch is enough.
    if (changes.removed > 0) {
        beginRemoveRows({}, static_cast<int>(after), static_cast<int>(after + changes.removed - 1));
        commit();
        endRemoveRows();
    } else if (changes.inserted > 0) {
        beginInsertRows({}, static_cast<int>(after), static_cast<int>(after + changes.inserted - 1));
        commit();
        endInsertRows();
    } else {
        commit();
    }
    // Sent after the commit, so views read the new content.
    if (changes.changed > 0)
        emit dataChanged(index(static_cast<int>(changes.first)), index(static_cast<int>(after - 1)));
}

} // namespace kelo
