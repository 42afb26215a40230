#include "app/PathName.h"

int32_t lastSeparatorIndex(LPCWSTR path) {
    int32_t last = -1;
    for (int32_t i = 0; path[i]; ++i)
        if (path[i] == u'\\' || path[i] == u'/') last = i;
    return last;
}
