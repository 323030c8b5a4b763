/*
 * Turns JSON presets into the voice's dictionaries and back. readPreset() converts the whole tree
 * first and then walks it with PresetCheck, which looks the keys up among the sorted parameter ids
 * and warns of those without effect. The check changes nothing: the dictionary is returned with
 * the ignored keys still in it. Parse, conversion and file errors all leave as a runtime_error.
 */
#include "preset_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "driver/dictionary_json.h"
#include "warning.h"

namespace render {
namespace {

using nlohmann::json;

/// The voice's own tree has each module's parameters under this key, and the note controls beside it.
constexpr const char* kModulesKey = "__sps";
/// The voice writes it, and reads nothing from it.
constexpr const char* kPresetIdKey = "__presetid";
constexpr const char* kValueKey = "value";

/// Names each key of the tree that the voice does not read, with the reason.
class PresetCheck {
public:
    // Both arguments are held by reference, so they must outlive the check.
    PresetCheck(const std::string& file, const std::vector<std::string>& parameters)
        : file_(file), parameters_(parameters) {}

    void check(const json& tree) const {
        for (const auto& [key, entry] : tree.items()) {
            if (key == kModulesKey) {
                checkModules(entry);
            } else if (key.find('/') != std::string::npos && isParameter(key)) {
                // A full id with its slash, such as "M/p", names a real parameter, but one that is
                // read only as "p" within module "M".
                ignore(key, "it belongs under \"__sps\" and its module");
            } else if (key != kPresetIdKey) {
                checkParameter(key, entry);
            }
        }
    }

private:
    void checkModules(const json& modules) const {
        if (!modules.is_object()) return ignore(kModulesKey, "it holds no modules by name");
        for (const auto& [module, parameters] : modules.items()) {
            const std::string prefix = module + '/';
            // Ids with the same prefix stand together, so one search settles whether the module
            // exists. Among "A/x" and "B/y", the prefix "B/" finds "B/y"; "AA/" also lands on
            // "B/y", which does not start with it, so "AA" is no module.
            const auto first = std::lower_bound(parameters_.begin(), parameters_.end(), prefix);
            if (first == parameters_.end() || !first->starts_with(prefix)) {
                ignore(module, "it is no module of the voice");
            } else if (!parameters.is_object()) {
                ignore(module, "it holds no parameters by name");
            } else {
                for (const auto& [parameter, entry] : parameters.items())
                    checkParameter(prefix + parameter, entry);
            }
        }
    }

    void checkParameter(const std::string& id, const json& entry) const {
        if (!isParameter(id)) return ignore(id, "it is no parameter of the voice (see --list)");
        // The voice reads a boolean as 0 or 1.
        const auto value = entry.find(kValueKey);
        // An entry that is no object, such as a bare 5, has no keys to find and is reported here
        // as well.
        if (value == entry.end() || !(value->is_number() || value->is_boolean())) {
            return ignore(id, "it holds no number under \"value\"");
        }
        // The number itself still counts; only the keys beside it are named, as in "M/p/min".
        for (const auto& [key, ignored] : entry.items()) {
            if (key != kValueKey)
                ignore(std::string(id).append("/").append(key), "the voice reads only \"value\"");
        }
    }

    bool isParameter(const std::string& id) const {
        // The search needs the ids in ascending order, as does the one for modules.
        return std::binary_search(parameters_.begin(), parameters_.end(), id);
    }

    void ignore(const std::string& key, const std::string& reason) const {
        warn(file_ + ": " + key + " is ignored: " + reason);
    }

    const std::string& file_;
    const std::vector<std::string>& parameters_;
};

}  // namespace

standin::Dictionary readPreset(const std::string& name, const std::vector<std::string>& parameters) {
    try {
        std::ifstream file(name);
        // The reason is what the failed open left in errno.
        if (!file) throw std::runtime_error(std::strerror(errno));
        const json tree = json::parse(file);
        standin::Dictionary preset = standin::dictionaryFromJson(tree);
        PresetCheck(name, parameters).check(tree);
        return preset;
    } catch (const nlohmann::json::exception& error) {
        // The library's text begins with its own error code, in brackets.
        const std::string text = error.what();
        // The space after the bracket follows the colon here. If there is no bracket, npos + 1
        // wraps to 0 and the text is kept whole.
        throw std::runtime_error(name + ":" + text.substr(text.find(']') + 1));
    } catch (const std::system_error& error) {
        // This handler must stand before the one for std::exception, its base class. The code's
        // message leaves out any words that what() puts before it.
        throw std::runtime_error(name + ": " + error.code().message());
    } catch (const std::exception& error) {
        throw std::runtime_error(name + ": " + error.what());
    }
}

void writePreset(OutputFile& file, const standin::Dictionary& preset) {
    // The file is not committed here, so the preset takes its name only when the caller commits
    // it.
    file.write(standin::dictionaryToJson(preset.get()).dump(2) + '\n');
}

}  // namespace render
