#pragma once

#include <array>
#include <string_view>
#include <vector>

namespace KIVO {

/// The names under which a loadable external could find the runtime's services. It is filled at load
/// time and takes no lock.
class DynamicSymbolRegistry {
public:
    struct DynamicSymbol {
        std::array<char, 256> name{};
        void* symbol = nullptr;
    };

    /// A name is cut to 255 characters.
    static void registerSymbol(std::string_view name, void* symbol) {
        DynamicSymbol& record = records().emplace_back();
        name.copy(record.name.data(), record.name.size() - 1);
        record.symbol = symbol;
    }

    /// In the order of registration.
    static const std::vector<DynamicSymbol>& symbols() { return records(); }

private:
    static std::vector<DynamicSymbol>& records() {
        static std::vector<DynamicSymbol> all;
        return all;
    }
};

}  // namespace KIVO
