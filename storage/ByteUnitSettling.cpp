// Kept apart from the Document's headers: the text layer's pass position has a name of its own.
#include "storage/ByteUnitSettling.h"

#include "textfile/ByteUnits.h"

bool byteUnitsSettled(Encoding from, Encoding to) { return settlesByteUnits(from, to); }

void settleUnits(char16_t* units, size_t count, char16_t replacement, SettlingPass& pass, SaveLoss& settled) {
    ::TextPosition at{pass.line, pass.column, pass.last};  // aggregate: no constructor of either kind
    TextLoss loss{settled.count, settled.line, settled.column};
    settleByteUnits(units, count, replacement, at, loss);
    pass = SettlingPass{at.line, at.column, at.last};
    settled = SaveLoss{loss.count, loss.line, loss.column};
}
