// The weights of japaneseScore, by JIS X 0208 row and cell (both encodings come down to them).
#include "textfile/JapaneseScore.h"

#include <bitset>

#include "textfile/Cp932Tables.h"
#include "textfile/CodeTables.h"

namespace {

// About five hundred of the kanji that Japanese prose uses most, which make up roughly three
// quarters of the kanji of ordinary text, with those of the set phrases of letters and mails.
constexpr char16_t COMMON_KANJI[] =
    u"日一国人年大十二本中長出三同時政事自行社見月分議後前民生連五発間対上部東者党地合市業内相方四定今"
    u"回新場金員九入選立開手米力学問高代明実円関決子動京全目表戦経通外最言氏現理調体化田当八六約主題下"
    u"首意法不来作性的要用制治度務強気小七成期公持野協取都和統以機平総加山思家話世受区領多県続進正安設"
    u"保改数記院女初北午指権心界支第産結百派点教報済書府活原先共得解名交資予川向際査勝面委告軍文反元重"
    u"近千考判認画海参売利組知案道信策集在件団別物側任引使求所次水半品昨論計死官増係感特情投示変打男基"
    u"私各始島直両朝革価式確村提運終挙果西勢減台広容必応演電歳住争談能無再位置企真流格有疑口過局少放税"
    u"検藤町常校料沢裁状工建語球営空職証土与急止送援供可役構木割聞身費付施切由説転食比難防補車優夫研収"
    u"断井何南石足違消境神番規術護展態導鮮備宅害配副算視条幹独警宮究育席輸訪楽起万着乗店述残想線率病農"
    u"州武声質念待試族象銀域助労例衛然早張映限親額監環験追審商葉義伝働形景落欧担好退準賞訴辺造英被株頭"
    u"技低毎医復仕去姿味負閣韓渡失移差衆個門写評課末守若脳極種美岡影命含福蔵量望松非撃佐核観察整段横融"
    u"型白深字答夜製票況音申様財港識注呼渉達良響阪帰針専推座私話読書買休会社員電車駅前後左右雨天気持待"
    u"送返届確認願私達彼誰何時半週曜火水木金土毎朝昼晩今日明昨先来去春夏秋冬色赤青黄黒茶紙箱品物"
    u"皆御致頂宜存拝啓敬具承知";

// Rows and cells (0-based) of JIS X 0208 that hold a common kanji.
const std::bitset<94 * 94>& commonKanji() {
    static const std::bitset<94 * 94> set = [] {
        std::bitset<94 * 94> s;
        for (char16_t u : COMMON_KANJI) {
            unsigned code = cp932::unitCode(u);
            if (code < 0x8140) continue;
            uint8_t rc[2];
            sjisToRowCell(static_cast<uint8_t>(code >> 8), static_cast<uint8_t>(code), rc);
            if (rc[0] >= 16 && rc[0] <= 84) s.set((rc[0] - 1u) * 94 + rc[1] - 1u);
        }
        return s;
    }();
    return set;
}

// The weights count per character, in halves of a point so that half-width katakana (one byte in
// Shift-JIS) and two-byte characters compare by bytes: a kana scores 4 a byte, a common kanji 3, a
// half-width letter 1, or more where it stands as half-width katakana do (a sound mark after a
// letter that takes it, a long vowel or a small letter after a letter). Half-width katakana being
// rare in text of today, a run of them must show that shape to outweigh what its bytes read as in
// EUC-JP.
constexpr int INVALID = -6;

// The weight of the JIS X 0208 character at `row` and `cell` (1-94).
int pairWeight(unsigned row, unsigned cell) {
    if (row == 4) return 8;                    // hiragana
    if (row == 5) return 7;                    // katakana
    if (row == 1) return 4;                    // punctuation: 、。「」・ー
    if (row == 2 || row == 3) return 3;        // symbols, full-width digits and Latin letters
    if (row == 6 || row == 7) return 4;        // Greek, Cyrillic
    if (row == 8) return 3;                    // box drawing
    if (row == 13) return -2;                  // NEC's special characters
    if (row < 16 || row > 84) return INVALID;  // unassigned and user-defined rows
    if (row >= 48) return -2;                  // level 2 kanji
    return commonKanji().test((row - 1) * 94 + cell - 1) ? 6 : 2;
}

bool isHalfWidthLetter(unsigned b) { return b >= 0xA6 && b <= 0xDD; }

// Half-width katakana 0xA1-0xDF after `before` (the half-width byte before it, or 0).
int halfWidthWeight(unsigned b, unsigned before) {
    const bool afterLetter = isHalfWidthLetter(before);
    if (b <= 0xA5) return -2;                                // ｡｢｣､･, as EUC-JP's kana lead bytes read
    if (b >= 0xA7 && b <= 0xAF) return afterLetter ? 2 : 1;  // small letters
    if (b == 0xB0) return afterLetter ? 4 : -2;              // the long vowel mark
    if (b == 0xDE) {                                         // the voiced sound mark, after ｳ, ｶ-ﾄ, ﾊ-ﾎ
        bool takes = before == 0xB3 || (before >= 0xB6 && before <= 0xC4) || (before >= 0xCA && before <= 0xCE);
        return takes ? 6 : -4;
    }
    if (b == 0xDF) return before >= 0xCA && before <= 0xCE ? 6 : -4;  // the semi-voiced mark, after ﾊ-ﾎ
    return 1;
}

int64_t sjisScore(const uint8_t* p, int32_t n) {
    int64_t score = 0;
    unsigned before = 0;
    for (int32_t i = 0; i < n;) {
        unsigned b = p[i];
        if (b < 0x80) {
            ++i;
            before = 0;
        } else if (b >= 0xA1 && b <= 0xDF) {
            score += halfWidthWeight(b, before);
            before = b;
            ++i;
        } else if (cp932::isLead(b) && i + 1 < n && p[i + 1] >= 0x40 && p[i + 1] <= 0xFC && p[i + 1] != 0x7F) {
            unsigned t = p[i + 1];
            if (b >= 0xED) {
                score += -2;  // the NEC-selected and IBM extensions, the user-defined area
            } else if (b == 0x8E && t >= 0xA1 && t <= 0xDF) {
                // Kanji of row 28 that only an ambiguous sample holds without kana, while EUC-JP's
                // half-width katakana (single shift 2) look like them: they count for neither.
            } else {
                uint8_t rc[2];
                sjisToRowCell(static_cast<uint8_t>(b), static_cast<uint8_t>(t), rc);
                score += pairWeight(rc[0], rc[1]);
            }
            i += 2;
            before = 0;
        } else {
            score += i + 1 < n ? INVALID : 0;  // a lead byte cut by the end of the sample is no fault
            ++i;
            before = 0;
        }
    }
    return score;
}

int64_t eucScore(const uint8_t* p, int32_t n) {
    int64_t score = 0;
    unsigned before = 0;
    auto graphic = [](unsigned b) { return b >= 0xA1 && b <= 0xFE; };
    for (int32_t i = 0; i < n;) {
        unsigned b = p[i];
        if (b < 0x80) {
            ++i;
            before = 0;
            continue;
        }
        if (i + 1 >= n) break;  // cut by the end of the sample
        unsigned t = p[i + 1];
        if (b == 0x8E && t >= 0xA1 && t <= 0xDF) {
            score += halfWidthWeight(t, before);
            before = t;
            i += 2;
            continue;
        }
        before = 0;
        if (b == 0x8F && graphic(t)) {
            score += -2;  // JIS X 0212
            i += i + 2 < n && graphic(p[i + 2]) ? 3 : 2;
        } else if (graphic(b) && graphic(t)) {
            score += pairWeight(b - 0xA0, t - 0xA0);
            i += 2;
        } else {
            score += INVALID;
            ++i;
        }
    }
    return score;
}

}  // namespace

int64_t japaneseScore(const uint8_t* bytes, int32_t count, Encoding e) {
    return e == ENC_EUCJP ? eucScore(bytes, count) : sjisScore(bytes, count);
}
