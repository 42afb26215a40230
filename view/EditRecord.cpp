/*
 * Releases what a record owns, its group included. The destructor leaves next alone, so a whole
 * stack must go through destroyStack, which loops.
 */
#include "view/EditRecord.h"

#include "platform/core/heap.h"

EditRecord::~EditRecord() {
    freeIfNotNull(text);
    freeIfNotNull(lines);
    destroyStack(group);
}

void* EditRecord::operator new(size_t bytes) noexcept { return allocFixed(bytes); }
void EditRecord::operator delete(void* p) noexcept { freeIfNotNull(p); }

void EditRecord::destroyStack(EditRecord* top) {
    while (top) {
        EditRecord* below = top->next;
        delete top;
        top = below;
    }
}
