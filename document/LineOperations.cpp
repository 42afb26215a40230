#include "document/LineOperations.h"

#include <unicode/coll.h>
#include <unicode/locid.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_set>

#include "document/Document.h"
#include "document/LineTexts.h"

namespace {

// Below this many lines one thread makes the keys and sorts them.
constexpr size_t LINES_PER_THREAD = 20000;
constexpr unsigned MAX_THREADS = 8;

// A line's place in the sort: the first eight bytes of its key, big-endian, compare as a number;
// only lines equal there compare their whole keys.
struct SortEntry {
    uint64_t prefix;
    uint32_t line;
};

const icu::Collator* japaneseCollator() {
    static std::unique_ptr<icu::Collator> collator;
    static std::once_flag once;
    std::call_once(once, [] {
        UErrorCode status = U_ZERO_ERROR;
        collator.reset(icu::Collator::createInstance(icu::Locale::getJapanese(), status));
        if (U_FAILURE(status)) collator.reset();
    });
    return collator.get();
}

// The sort keys of lines [begin, end), NUL-terminated in `arena`, their offsets in `offsets`.
void makeKeys(const icu::Collator& shared, const std::vector<std::u16string_view>& lines, size_t begin, size_t end,
              std::vector<uint8_t>& arena, std::vector<size_t>& offsets) {
    std::unique_ptr<icu::Collator> collator(shared.clone());
    // Keys of Japanese text take about two bytes a unit.
    size_t units = 0;
    for (size_t i = begin; i < end; ++i) units += lines[i].size();
    arena.resize(2 * units + 16 * (end - begin) + 64);
    size_t used = 0;
    for (size_t i = begin; i < end; ++i) {
        const auto* text = reinterpret_cast<const UChar*>(lines[i].data());
        const auto length = static_cast<int32_t>(lines[i].size());
        for (;;) {
            if (arena.size() == used) arena.resize(arena.size() * 2);
            const size_t room = std::min<size_t>(arena.size() - used, INT32_MAX);
            const int32_t n = collator->getSortKey(text, length, arena.data() + used, static_cast<int32_t>(room));
            if (n <= 0) arena[used] = 0;  // no key (ICU out of memory): the line sorts first
            if (static_cast<size_t>(std::max(n, 1)) <= room) {
                offsets[i] = used;
                used += static_cast<size_t>(std::max(n, 1));
                break;
            }
            arena.resize(std::max(arena.size() * 2, used + static_cast<size_t>(n)));
        }
    }
}

uint64_t prefixOf(const uint8_t* key) {
    uint64_t p = 0;
    for (int i = 0; i < 8; ++i) {
        p = p << 8 | key[0];
        if (key[0]) ++key;  // after the terminator the prefix is zeros
    }
    return p;
}

// Runs work(part) for parts [0, parts) on threads of their own (the first on this thread).
template <typename Work>
void inParallel(unsigned parts, Work work) {
    std::vector<std::thread> threads;
    for (unsigned part = 1; part < parts; ++part) threads.emplace_back(work, part);
    work(0u);
    for (auto& t : threads) t.join();
}

}  // namespace

std::vector<uint32_t> sortedOrder(const std::vector<std::u16string_view>& lines, SortOrder order) {
    const size_t count = lines.size();
    std::vector<uint32_t> result(count);
    for (size_t i = 0; i < count; ++i) result[i] = static_cast<uint32_t>(i);
    const icu::Collator* collator = japaneseCollator();
    if (count < 2 || !collator) return result;

    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    const size_t most = std::min(hardware, MAX_THREADS);
    const auto parts = static_cast<unsigned>(std::clamp<size_t>(count / LINES_PER_THREAD, 1, most));
    auto partBegin = [&](unsigned part) { return count * part / parts; };

    std::vector<std::vector<uint8_t>> arenas(parts);
    std::vector<size_t> offsets(count);
    std::vector<const uint8_t*> keys(count);
    std::vector<SortEntry> entries(count);
    const bool descending = order == SortOrder::Descending;
    auto less = [&](const SortEntry& a, const SortEntry& b) {
        if (a.prefix != b.prefix) return descending ? a.prefix > b.prefix : a.prefix < b.prefix;
        if (a.prefix & 0xFF) {  // eight bytes without the terminator: the rest of the keys decides
            const int c = std::strcmp(reinterpret_cast<const char*>(keys[a.line] + 8),
                                      reinterpret_cast<const char*>(keys[b.line] + 8));
            if (c != 0) return descending ? c > 0 : c < 0;
        }
        return a.line < b.line;
    };
    // Keys, then each part sorted, on one thread per part.
    inParallel(parts, [&](unsigned part) {
        const size_t begin = partBegin(part), end = partBegin(part + 1);
        makeKeys(*collator, lines, begin, end, arenas[part], offsets);
        for (size_t i = begin; i < end; ++i) {
            keys[i] = arenas[part].data() + offsets[i];
            entries[i] = {prefixOf(keys[i]), static_cast<uint32_t>(i)};
        }
        std::sort(entries.begin() + static_cast<ptrdiff_t>(begin), entries.begin() + static_cast<ptrdiff_t>(end), less);
    });
    // The sorted parts merged pairwise, the merges of a round side by side.
    std::vector<SortEntry> merged(count);
    for (unsigned width = 1; width < parts; width *= 2) {
        const unsigned pairs = (parts + 2 * width - 1) / (2 * width);
        inParallel(pairs, [&](unsigned pair) {
            const size_t begin = partBegin(std::min(parts, 2 * width * pair));
            const size_t middle = partBegin(std::min(parts, 2 * width * pair + width));
            const size_t end = partBegin(std::min(parts, 2 * width * (pair + 1)));
            const auto at = [](std::vector<SortEntry>& v, size_t i) { return v.begin() + static_cast<ptrdiff_t>(i); };
            const auto from = at(entries, begin), half = at(entries, middle), to = at(entries, end);
            std::merge(from, half, half, to, at(merged, begin), less);
        });
        entries.swap(merged);
    }
    for (size_t i = 0; i < count; ++i) result[i] = entries[i].line;
    return result;
}

std::vector<uint32_t> firstOccurrences(const std::vector<std::u16string_view>& lines) {
    std::unordered_set<std::u16string_view> seen;
    seen.reserve(lines.size());
    std::vector<uint32_t> kept;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (seen.insert(lines[i]).second) kept.push_back(static_cast<uint32_t>(i));
    }
    return kept;
}

LineRange selectedLines(TextPosition from, TextPosition to) {
    if (to < from) std::swap(from, to);
    LineRange range{from.line, to.line};
    if (to.line > from.line && to.index == 0) --range.last;
    return range;
}

LineRange allLines(const Document& document) {
    const int64_t last = document.lineCount() - 1;
    return {0, last > 0 && document.lineLength(last) == 0 ? last - 1 : last};
}

namespace {

// The lines of `range`: their text (joined by LF) and a view of each line in it.
struct Lines {
    std::u16string text;
    std::vector<std::u16string_view> views;
};

Lines linesOf(const Document& document, LineRange range) {
    Lines lines;
    lines.text = document.text({range.first, 0}, {range.last, document.lineLength(range.last)});
    lines.views.reserve(static_cast<size_t>(range.last - range.first + 1));
    const std::u16string_view text(lines.text);
    size_t start = 0;
    for (;;) {
        const size_t lf = text.find(u'\n', start);
        if (lf == std::u16string_view::npos) break;
        lines.views.push_back(text.substr(start, lf - start));
        start = lf + 1;
    }
    lines.views.push_back(text.substr(start));
    return lines;
}

// Gives the lines of `range` the texts views[order[0]], views[order[1]]... as one step: the lines
// whose text changes get their new text in one pass, and lines the order leaves out go from the end
// of the range.
LineRange replaceLines(Document& document, LineRange range, const std::vector<std::u16string_view>& views,
                       const std::vector<uint32_t>& order) {
    LineTexts changed;
    size_t units = 0;
    for (uint32_t i : order) units += views[i].size();
    changed.reserve(order.size(), units);
    for (size_t i = 0; i < order.size(); ++i) {
        if (views[order[i]] != views[i]) changed.add(range.first + static_cast<int64_t>(i), views[order[i]]);
    }
    document.beginStep();
    changed.applyTo(document);
    if (order.size() < views.size()) {
        const int64_t keptEnd = range.first + static_cast<int64_t>(order.size()) - 1;
        const int64_t last = range.first + static_cast<int64_t>(views.size()) - 1;
        document.remove({keptEnd, document.lineLength(keptEnd)}, {last, document.lineLength(last)});
    }
    document.endStep();
    return {range.first, range.first + static_cast<int64_t>(order.size()) - 1};
}

bool isIdentity(const std::vector<uint32_t>& order, size_t count) {
    if (order.size() != count) return false;
    for (size_t i = 0; i < count; ++i) {
        if (order[i] != i) return false;
    }
    return true;
}

LineRange clampRange(const Document& document, LineRange range) {
    const int64_t last = document.lineCount() - 1;
    range.first = std::clamp<int64_t>(range.first, 0, last);
    range.last = std::clamp<int64_t>(range.last, range.first, last);
    return range;
}

}  // namespace

LineRange sortLines(Document& document, LineRange range, SortOrder order) {
    range = clampRange(document, range);
    const Lines lines = linesOf(document, range);
    const std::vector<uint32_t> sorted = sortedOrder(lines.views, order);
    if (isIdentity(sorted, lines.views.size())) return range;
    return replaceLines(document, range, lines.views, sorted);
}

LineRange removeRepeatedLines(Document& document, LineRange range) {
    range = clampRange(document, range);
    const Lines lines = linesOf(document, range);
    const std::vector<uint32_t> kept = firstOccurrences(lines.views);
    if (isIdentity(kept, lines.views.size())) return range;
    return replaceLines(document, range, lines.views, kept);
}
