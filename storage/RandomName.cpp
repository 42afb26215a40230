#include "storage/RandomName.h"

#include <cerrno>
#include <chrono>
#include <random>
#include <sys/random.h>

namespace {

std::function<std::string()>& hookSlot() {
    static std::function<std::string()> hook;
    return hook;
}

}  // namespace

void setRandomLettersHook(std::function<std::string()> hook) { hookSlot() = std::move(hook); }

std::string randomLetters(size_t length) {
    if (hookSlot()) return hookSlot()();
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string out;
    unsigned char bytes[64];
    while (out.size() < length) {
        ssize_t got = ::getrandom(bytes, sizeof bytes, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            // No random source (a very old kernel): the device's random numbers still are not the
            // process id or a counter.
            std::random_device device;
            for (auto& b : bytes) b = static_cast<unsigned char>(device());
            got = sizeof bytes;
        }
        for (ssize_t i = 0; i < got && out.size() < length; ++i)
            if (bytes[i] < 248) out += letters[bytes[i] % 62];  // 248 = 4 * 62: no bias
    }
    return out;
}
