// The digits of hexadecimal forms (\xHH in a quoted word, &#xHHH; in XML),
// upper case, for every text that writes one.
#ifndef TEXTUTIL_HEX_DIGITS_H_
#define TEXTUTIL_HEX_DIGITS_H_

namespace checklib {

inline constexpr char HexDigits[] = "0123456789ABCDEF";

}  // namespace checklib

#endif  // TEXTUTIL_HEX_DIGITS_H_
