#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace ostrel {

// Ordered maps kept as lists of pairs, as the records hold their extra master data and the
// extraction its fields: the first insertion fixes the place, later ones only change the value.
template <typename Wert>
void setzeEintrag(std::vector<std::pair<QString, Wert>> &map, const QString &schluessel, Wert wert)
{
    for (auto &[k, v] : map) {
        if (k == schluessel) {
            v = std::move(wert);
            return;
        }
    }
    map.emplace_back(schluessel, std::move(wert));
}

template <typename Wert>
const Wert *findeEintrag(const std::vector<std::pair<QString, Wert>> &map, QStringView schluessel)
{
    for (const auto &[k, v] : map) {
        if (k == schluessel)
            return &v;
    }
    return nullptr;
}

} // namespace ostrel
