// Bounded copy of a caller's text into a fixed record field.
#ifndef VORN_CONFIG_TEXT_TEXT_COPY_H
#define VORN_CONFIG_TEXT_TEXT_COPY_H

#include <stddef.h>

namespace vorn::config_text {

// Copies at most size - 1 characters of text (null gives "") and terminates.
inline void copy_text(char *field, size_t size, const char *text)
{
    size_t i = 0;
    if (text != nullptr)
        for (; i + 1 < size && text[i] != '\0'; ++i)
            field[i] = text[i];
    field[i] = '\0';
}

} // namespace vorn::config_text

#endif
