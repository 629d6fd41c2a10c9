#pragma once

#include "util/json.h"

#include <utility>

// Building blocks of the JSON schemas that the AI service fills.
namespace ostrel::json_schema {

// The service accepts only object schemas that forbid further members.
inline Json objekt(Json eigenschaften, Json pflicht)
{
    Json j = Json::object();
    j["type"] = "object";
    j["properties"] = std::move(eigenschaften);
    j["required"] = std::move(pflicht);
    j["additionalProperties"] = false;
    return j;
}

} // namespace ostrel::json_schema
