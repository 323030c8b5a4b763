#pragma once

#include <cstddef>
#include <string_view>

namespace KIVO::voice {

/// All that there is to say about one parameter. Its id, description, clamping, normalisation, preset entry
/// and line in docs/parameters.md come from this row. The order of the rows is the order of the indices.
struct ParameterSpec {
    const char* name;
    double minimum;
    double maximum;
    double initial;  ///< May lie below the range; start-up then clamps it.
    const char* meaning;
};

/// The note controls. The voice passes its own on to every module that has a row of the same name.
inline constexpr ParameterSpec kNotePress = {"pNotePress", 0, 1, 0, "the note's pressure"};
inline constexpr ParameterSpec kNoteSlide = {"pNoteSlide", 0, 1, 0, "the note's slide"};
inline constexpr ParameterSpec kNotePB = {"pNotePB", -1, 1, 0, "the note's pitch bend"};

/// A module's parameter values, read by name: `p["pLevel"]`. The name is looked up while compiling, and one
/// that is not in the table does not compile.
template <const auto& Table>
class Operands {
public:
    struct Row {
        consteval Row(const char* name) {
            while (std::string_view(Table[index].name) != name) ++index;
        }
        size_t index = 0;
    };

    explicit Operands(const double* values) : values_(values) {}

    double operator[](Row row) const { return values_[row.index]; }

private:
    const double* values_;
};

}  // namespace KIVO::voice
