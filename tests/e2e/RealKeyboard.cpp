/*
 * Builds the whole sequence of key events first, then feeds it to the input queue one by one with
 * a short pause after each.
 */
#include "RealKeyboard.h"

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace e2e {

namespace {

INPUT Key(WORD key, bool up) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    return input;
}

}  // namespace

void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (const WORD key : keys) {
        inputs.push_back(Key(key, false));
    }
    // Two keys A and B give four events: A down, B down, B up, A up, so a modifier named first is
    // held around the rest.
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) {
        inputs.push_back(Key(*key, true));
    }
    for (INPUT& input : inputs) {
        if (SendInput(1, &input, sizeof(INPUT)) != 1) {
            throw std::runtime_error("the key cannot be sent");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

}  // namespace e2e
