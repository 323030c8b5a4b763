#pragma once

#include <string>

#include "kernel/values.h"

namespace standin {

/// [any] Stores one atom of any type under a key, taking over the share of a dictionary that it holds.
void setEntry(velm::dictionary* target, const std::string& key, const Atom& value);

/// [any] Makes a dictionary known by a name, for as long as it lasts.
void registerDictionary(const std::string& name, velm::dictionary* target);

/// [any] How many shares of a dictionary are held.
long sharesOf(const velm::dictionary* target);

}  // namespace standin
