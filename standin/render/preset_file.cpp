#include "preset_file.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "driver/dictionary_json.h"

namespace render {

standin::Dictionary readPreset(const std::string& name) {
    try {
        std::ifstream file(name);
        if (!file) throw std::runtime_error(std::strerror(errno));
        return standin::dictionaryFromJson(nlohmann::json::parse(file));
    } catch (const nlohmann::json::exception& error) {
        // The library's text begins with its own error code, in brackets.
        const std::string text = error.what();
        throw std::runtime_error(name + ":" + text.substr(text.find(']') + 1));
    } catch (const std::system_error& error) {
        throw std::runtime_error(name + ": " + error.code().message());
    } catch (const std::exception& error) {
        throw std::runtime_error(name + ": " + error.what());
    }
}

void writePreset(OutputFile& file, const standin::Dictionary& preset) {
    file.write(standin::dictionaryToJson(preset.get()).dump(2) + '\n');
}

}  // namespace render
