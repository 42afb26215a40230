/*
 * Keeps separate failure settings for writes, reads and allocations; a setter passes skip and
 * count to one countdown, and the matching query returns that countdown's next().
 */
#include "textfile/FailureHooks.h"

namespace textfile {

namespace {
// Shared by the whole process, not held per TextFile.
FailureCountdown writeFailure;
FailureCountdown readFailure;
FailureCountdown allocationFailure;
}  // namespace

void setWriteFailure(int skip, int count) { writeFailure.set(skip, count); }
void setReadFailure(int skip, int count) { readFailure.set(skip, count); }
void setAllocFailure(int skip, int count) { allocationFailure.set(skip, count); }

bool writeShouldFail() { return writeFailure.next(); }
bool readShouldFail() { return readFailure.next(); }
bool allocationShouldFail() { return allocationFailure.next(); }

}  // namespace textfile
