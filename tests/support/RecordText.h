#pragma once

#include "store/RecordLine.h"
#include "store/StoreText.h"

#include <initializer_list>
#include <string>
#include <string_view>

// Code page 932 bytes of UTF-8 text; fails the test when the code page cannot hold it.
std::string Cp932(std::string_view utf8);

// The fields, given in UTF-8, as code-page bytes.
trenvik::RecordFields FieldsOf(std::initializer_list<std::string_view> utf8);

// A store line of the fields, given in UTF-8.
std::string LineOf(std::initializer_list<std::string_view> utf8);

// Every line source hands out.
trenvik::StringList LinesFrom(const trenvik::LineSource& source);
