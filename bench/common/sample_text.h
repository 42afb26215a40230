// What every benchmark shares, toolkit or not: the clock and the eight kinds of lines their
// documents are made of.
#pragma once

#include "bench/common/clock.h"

namespace bench {

// Mixed Japanese and ASCII lines of about 58 bytes each in code page 932.
inline const char16_t* const sampleLines[8] = {
    u"第一章　吾輩は猫である。名前はまだ無い。 The cat, chapter 1",
    u"int main(void) { return 0; } // 日本語のコメントです。",
    u"東京都千代田区 1-2-3 TEL: 03-1234-5678　営業時間 9:00-18:00",
    u"The quick brown fox jumps over the lazy dog. 速い茶色の狐",
    u"\tタブで始まる行：インデントされた本文のテキストです。",
    u"ｶﾀｶﾅ(半角) と カタカナ(全角) が混ざった行 mixed width text",
    u"「こんにちは」と彼は言った。\"Hello,\" he said, smiling.",
    u"価格：￥1,980（税込）　数量：12個　合計：￥23,760 total",
};

}  // namespace bench
