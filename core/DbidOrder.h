#pragma once

#include <QCollator>

#include <string_view>
#include <vector>

namespace trenvik {

class RecordRow;

// The order of rows by DBID: the locale's case-sensitive collation, ties broken
// by bytes so that distinct IDs never compare equal.
class DbidOrder {
public:
    DbidOrder();

    bool less(std::string_view a, std::string_view b) const;
    // Row indexes in DBID order (stable for identical IDs).
    std::vector<int> sortedPermutation(const std::vector<RecordRow>& rows) const;

private:
    QCollator m_collator;
};

} // namespace trenvik
