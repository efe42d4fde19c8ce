#pragma once

// When a new name in a roster is most likely a cadet of the book misspelt: the book asks before it makes a second
// cadet of one person.

#include <string_view>

namespace classbook {

// Whether two different names, as roster::NameKey gives them, are close enough to be one cadet's: one letter off
// (changed, left out, added, or two side by side swapped: "Isla MacKenzie" and "Isla McKenzie", "Kevin O'Neil" and
// "Kevin O'Neill"), alike but for punctuation and spaces ("Mary-Jane Ruiz" and "Maryjane Ruiz"), or one surname part
// more or fewer with the first name and the other parts alike ("Ana Ruiz" and "Ana Ruiz Soto").
bool NamesClose(std::string_view left, std::string_view right);

}  // namespace classbook
