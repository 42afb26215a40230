// The text layer's settling of byte units in the terms of the saver (SaveLoss, a pass carried between pieces).
#include "storage/ByteUnitSettling.h"

#include "textfile/ByteUnits.h"

bool byteUnitsSettled(Encoding from, Encoding to) { return settlesByteUnits(from, to); }

void settleUnits(char16_t* units, size_t count, char16_t replacement, SettlingPass& pass, SaveLoss& settled) {
    UnitPosition at{pass.line, pass.column, pass.last};
    TextLoss loss{settled.count, settled.line, settled.column};
    settleByteUnits(units, count, replacement, at, loss);
    pass = SettlingPass{at.line, at.column, at.last};
    settled = SaveLoss{loss.count, loss.line, loss.column};
}
