#pragma once

namespace trenvik {

// What both programs' --version says after the version: who holds the copyright and the licence.
inline constexpr char CopyrightText[] = "Copyright (c) 2026 The Trenvik authors\n"
                                        "MIT License: free to use, change and pass on, without warranty.\n";

} // namespace trenvik
