/*
 * Turns description text into page markup word by word, and cuts a short digest from it.
 */
#include "quon/doc_format.h"

#include <sstream>

#include "quon/trim.h"

namespace lumo::quon {
namespace {

constexpr std::size_t most_digest_characters = 255;

std::string marked_up(const std::string& word) {
    if (word.starts_with('@')) return "<at>" + word.substr(1) + "</at>";
    if (word.starts_with('#')) return "<m>" + word.substr(1) + "</m>";
    if (word.starts_with('[') && word.ends_with(']')) return "<o>" + word.substr(1, word.size() - 2) + "</o>";
    return word == "&" ? "&amp;" : word;
}

}  // namespace

std::string doc_format(std::string_view text) {
    std::istringstream words{std::string(text)};
    std::string result;
    // Marks count only at a word's edges, so "[dict]," with its comma stays plain text.
    for (std::string word; std::getline(words, word, ' ');) result += marked_up(word) + ' ';
    return trim(result);
}

std::string doc_digest(std::string_view text) {
    const std::string_view start = text.substr(0, most_digest_characters);
    const auto sentence_end = start.find(". ");
    // A stop followed by a space wins over an earlier bare one: "Gain of 0.5 dB. More" gives "Gain
    // of 0.5 dB". Without any stop the whole start is kept.
    return std::string(
        start.substr(0, sentence_end != std::string_view::npos ? sentence_end : start.find('.')));
}

}  // namespace lumo::quon
