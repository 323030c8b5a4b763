#pragma once

#include <functional>
#include <unordered_map>
#include <vector>

#include "quon/atoms.h"
#include "quon/class_info.h"

namespace lumo::quon {

enum class visibility {
    shown = 0,
    hidden = 1,
    disabled = 2,  ///< Not made known to the host at all.
};

/// How the host's inspector edits an attribute.
enum class style { none, text, onoff, enumeration, enumindex, rect, font, file, time, rgba };

/// The host's names of the styles. `none` and `time` have none.
inline const std::unordered_map<style, symbol> style_symbols{
    {style::text, "text"},           {style::onoff, "onoff"}, {style::enumeration, "enum"},
    {style::enumindex, "enumindex"}, {style::rect, "rect"},   {style::font, "font"},
    {style::file, "file"},           {style::rgba, "rgba"},
};

// With `visibility`, `style` and `description`, the optional arguments of an attribute's constructor.

/// Runs when a new value takes effect, and gives the value to store. An empty result keeps the stored one.
using setter = handler;

/// Gives the value in place of the stored one, on the thread that reads. A dictionary in it is the reader's.
using getter = std::function<atoms()>;

/// The choices of a symbol or of an `enumindex` integer; the least and the greatest element of a list.
/// It is shown, not enforced.
struct range {
    atoms values;
};

/// The label that the host shows; the name unless given.
struct title {
    symbol text;
};

struct category {
    symbol name;
};

/// The place in the inspector.
struct order {
    int position;
};

/// One of the host's named colours, to serve as the default.
struct default_colour {
    symbol name;
};

/// Only the class itself can set the attribute, by overriding.
struct readonly {};

/// Everything about an attribute but its value.
struct attribute_properties {
    symbol name;
    symbol type;  ///< "float64", "long" or "symbol".
    bool is_list = false;
    quon::style style = quon::style::none;
    symbol title = name;
    bool readonly = false;
    quon::visibility visibility = quon::visibility::shown;
    quon::description description = {};
    symbol category = {};
    int order = 0;
    symbol colour = {};
    /// Kept as a plain vector: a short list's room for eight atoms would go to waste in every attribute.
    std::vector<atom> range = {};
};

}  // namespace lumo::quon
