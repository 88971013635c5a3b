// CurrencyStore: coin balances in the preferences store. A balance is a non-negative int under
// its key; a missing key or a damaged value (another type, or below zero) reads as 0 with a
// logged warning, and the stored value is left as it is until the next balance change writes a
// sound one.
#pragma once

#include <string>

namespace game {

class CurrencyStore {
public:
    static constexpr const char* COINS_KEY = "kCurCoins";

    // The balance under key (0 when missing or damaged, with a warning once per key and state).
    static int Read(const std::string& key);
    // Stores a balance (committed before it returns).
    static void Write(const std::string& key, int balance);
    // balance + count kept within 0 .. INT_MAX.
    static int Sum(int balance, int count);
};

}  // namespace game
