/*
 * Parses the JSON text once, in the constructor, and keeps the usable elements in their original
 * order.
 */
#include "json/data_ref_list.h"

#include <nlohmann/json.hpp>

namespace KIVO {

DataRefList::DataRefList(const std::string& json) {
    for (const nlohmann::json& element : nlohmann::json::parse(json)) {
        const bool isFile = element.contains("file");
        // Skipped elements leave no gap: if the first of three is skipped, the second gets index
        // 0.
        if (!element.contains("id") || !(isFile || element.contains("url"))) continue;
        Entry entry;
        element.at("id").get_to(entry.id);
        element.at(isFile ? "file" : "url").get_to(entry.location);
        entry.type = isFile ? DataRefType::File : DataRefType::URL;
        entries_.push_back(std::move(entry));
    }
}

}  // namespace KIVO
