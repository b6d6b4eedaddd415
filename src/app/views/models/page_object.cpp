/*
 * Announces a switched device first, then has the subclass reload.
 */
#include "app/views/models/page_object.h"

namespace kelo {

void PageObject::deviceSwitched() {
    emit deviceChanged();
    reload();
}

} // namespace kelo
