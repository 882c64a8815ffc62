// The import's and export's report: standard error and the report file.
#ifndef VORN_CONFIG_TEXT_REPORT_H
#define VORN_CONFIG_TEXT_REPORT_H

namespace vorn::config_text {

inline constexpr const char *kReportFile = "/web/eeprom2file.log";

// Writes message and a line feed to standard error, then appends them to the
// report file (created when missing). 0 when appended, non-zero otherwise.
int print_error(const char *message);

} // namespace vorn::config_text

#endif
