/*
 * Holds two long reference texts, one for the default settings record and one for the default
 * analytics record, for tests to compare against. Because they do not come from the game's code,
 * they can reveal a change that a save-and-load round trip would miss, when writing and reading
 * change together. They belong to the default values as well as to the format, so a changed
 * default also leads to a different text. As inline constants they can be included from several
 * source files and still have a single definition.
 */
#pragma once
// The stored texts of the default records. Computed once, independently of the game's code, from the
// record layout, the buffer padding, Base64, the scramble key and the escape; any change to one of them
// makes every existing save unreadable, so these must never change.

namespace sv::test {

// The compiler joins the adjacent pieces into one text without anything between them, and the
// breaks fall wherever the line is full. An escape may therefore be split: one piece ends in "%5"
// and the next begins with "d", which together make "%5d". When wrapping the lines anew, add no
// space, comma or line break, and drop no character. Letter case counts too: "%2F" in place of
// "%2f" would be another text.
inline constexpr const char* kDefaultSettingsStoredText =
    "%12(7%24%2f%c2%a4%12NCJ%0c%1d*h%12(3%24%2f%c2%a4%17+-(bU*x%12%2c01%0f%c2%bd%1c%0d%0e%0byZ%09~%06"
    "%1a%3b%234%c2%895%0f%22%15A%00_%00%1e%3aF%12%22%c2%8f%17%14%21%26TU%3a%0a%05%1a%16-8%c2%9c%0c5%5"
    "d%10yj%3d%090%044%16%22%c2%a6%140%082iA%0an%1d%25(%3d%02%c2%b04S%18%09AXZL7%3e%0a%16%2c%c2%b4%13"
    "+-%24b%7c%3e%0b%05Y%16%22%02%c2%90%0cR%221GuR%40%098%2b%24%2f%c2%a4%17%2c9W%1a%03%09T%01%2f%10%0"
    "8(%c2%8c4%26%3a%0egwZ%080%5b%1e%0f%3c%c2%b2c%095%08%5b%5e1%7b%05+(2(%c2%9c2)%26%0dGu%3dm1Z%24%10"
    "4%c2%a0%00%1452iA1n%02%27%23WW%c2%902)%26%13AwZU7.%1a%134%c2%a4g%2b%0fTiB1%0b%3bY%21%22(%c2%90%0"
    "c%26%3a%0ef%03%21O7.4U%0f%c2%b2o%149WuG%08%0b%3fY%13%3d4%c2%952)%07%24bs*%7c%12(3%27%2f%c2%b4%13"
    "%00%3eWeF1lb%01%10%08(%c2%8b%0c9%25%17r%00RL7%218%13%0c%c2%a0g%0d%08%22KD1q%1e*3%24%2f%c2%a4%170"
    "%1f%26bs*x%1287%27%2c%c2%83eNCJ%1bS9%0b%15%1d(0_%c2%8d4%0c*%0byj%22K%02%5bK%10%0a%c2%ad%1c%17%0e"
    "+%12%5e%0f~%3b%1f(-%23%c2%a7%17+-%24a%011Q1%21%24%096%c3%94n+%2f%24js*x%12(3%24%2f%c2%a4%170-%24"
    "pw%22u%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12"
    "(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%"
    "c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+"
    "-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%"
    "12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2"
    "f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24bs*x%12(3%24%2f%c2%a4%17+-%24b%0f";

// Joined from pieces in the same way, with escapes split across them here as well. The long
// repeating stretch is part of the value and its length matters, so it must not be shortened or
// tidied even though its lines look alike. The two texts belong to different records, so a change
// to the fields or defaults of one leaves the other as it is, while a change to a step they share
// affects both.
inline constexpr const char* kDefaultAnalyticsStoredText =
    "%12A7A%2fA%12%2fC%2f%0c%2f*Q%12A3A%2fA%17A-Mbg*A%12E0T%0fX%1cl%0enyh%09G%06s%3bF4l5n%22pA2_9%1eS"
    "Fw%22j%17u%21CTg%3a3%05s%16H8y%0cT%5duyX%3d00m4s%22C%14Q%08Wis%0aW%1dL(X%02U42%18lAjZu7W%0as%2cQ"
    "%13A-AbO%3aWfh%10H%0207W%22zv39v0m%27T%2fA%17A%2flqv%0fG%15s%27G%16h3X%21NuGR0%0aW%0aQ%0cG%105%3"
    "aGOt1QbU%103%3ch4E%14hGW%5ej2G%24z*l%04v%08Ges%3a2jt%11G%16l2G%3ak%6019v7G4s%3cm%10p%0eGuk%2fF%0"
    "1v%16G(s%032%18p%40H)l%09A%0aU%0c3%04h%0eFil%0fH%19p(X%23V%02G*zGF%25l1G%24j%0aG%00k%3amuo%0aW%1"
    "ds(U%02E%131%3evGG-s%07G%2424W.z%3aW%16s%092%1dr(W%3fS%00GU0zW%13K128z%3f2ot%0fG%5bl%0fG%05k61%3"
    "cv2G*spmRi00(h%0fW.l6A%1aN%0aW%2bl%2bW%0al%00m%3aoBW%25s%09T3P%3aW%3as6Wen1V%09l%13G%02j4G9xg0Zp"
    "1G%24h42%00W6WKp22%2bl%3fgWN7W%14lzW%0fl%05m%24o%0fW%18s6TnU8G%15z%2728l4k%00uGH%21v%05H%240%0c3"
    "%1cp5WTT8G%15z%2728s%0cW%220yW9D12G0%0dmos%0fxKQ%08m%052%13WW150%5dp%403%25p12GD%0c2gw%0eGu01W%0"
    "2W%26W%02z52%00vAn%25D12Cw%0cG%0006WqJ%09l%19v%16w%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12I1w%09I%1"
    "5A%0bI%60A%0cI%10A%01L-w%25B-QfI*g%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%1"
    "2A3A%2fQ%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-LbA*A%12A3A%2fA%17A-AbA"
    "*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A"
    "-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA"
    "%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A"
    "%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%1"
    "2A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA"
    "*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A"
    "-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA"
    "%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A"
    "%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%12A3A%2fA%17A-AbA*A%1"
    "2A3A%2fA%17A-AbA*A%12A3A%2fA%17AQ%3d";

}  // namespace sv::test
