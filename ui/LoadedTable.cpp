#include "ui/LoadedTable.h"

namespace trenvik {

LoadedTable::LoadedTable(const QDate& today) : m_today(today) {}

void LoadedTable::takeLine(std::string_view line) {
    m_rows.addLine(line);
}

void LoadedTable::makeReady() {
    m_expiry.setToday(m_today);
    m_expiry.fill(m_rows.list);
    m_table = RecordTable(std::move(m_rows));
}

} // namespace trenvik
