// The daylight-saving rule of the time-zone files, as the import applies it.
#ifndef VORN_CONFIG_TEXT_TIME_ZONE_H
#define VORN_CONFIG_TEXT_TIME_ZONE_H

namespace vorn::config_text {

// Applies the item enable_daylight_saving_time with `value` (null or empty:
// daylight saving off) against the stored city index: stores the rule text in
// /jffs2/tz_file.txt (or removes that file when off) and rewrites
// /jffs2/dst_file.txt with the resulting TZ text, each file replaced whole so
// that a power cut leaves the old one or the new, and neither reached through
// a link nor anything but a regular file. A rule that does not hold ten
// numbers, whose month, week, weekday or hour lies outside 1..12, 1..5, 0..6,
// 0..24, or whose file cannot be written, gives the standard-time text alone.
// Returns 0 when both files were written (or the rule file removed), else the
// errno of the first that could not be: the rule file's, then the TZ text's;
// EIO when the rule file could not be removed.
//
// Each file is written by put(write, path, text), which runs write(path, text)
// and returns its errno: at once when put is null, or at the commit of the
// import's batch, after its image, with store::file_with_image
// (store/composite.h). A file that fails there fails the commit and leaves
// the files after it as they were.
using FileWrite = int (*)(const char *path, const char *text);
using FilePut = int (*)(FileWrite write, const char *path, const char *text);
int import_daylight_saving(const char *value, FilePut put = nullptr);

} // namespace vorn::config_text

#endif
