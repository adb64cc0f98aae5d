// Codes found on labels and in addresses: the modulo-10 check digit of GS1 numbers, a 14-digit
// trade item number as a UPC-A number, country names by their two-letter codes, and the
// 37-symbol zone alphabet (blank, digits, capital letters).
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/runtime/numbers.h"
#include "platform/runtime/runtimeerror.h"
#include "toolslib/libsupport.h"
#include "toolslib/zorylttools01.h"

namespace zortools {
namespace {

// Computes the GS1 modulo-10 check digit, turns a 14-digit trade item number into a UPC-A number
// with a fresh check digit, looks up a country name by its two-letter code, and maps zone symbols
// to and from their indexes. The helpers in the anonymous namespace work on plain strings. Each
// extern "C" entry point reads its arguments through Text or Value, passes the helper's string to
// Result, and runs inside Guarded with a fallback value. GITNTOUPC reuses the check-digit helper.
// ZoneIndex and ZoneToAscii are inverses over blank, digits and capitals: blank is 1, '0' to '9'
// are 2 to 11, and 'A' to 'Z' are 12 to 37.
struct CountryRow {
  const char* code;
  const char* name;
};

// Searched in this order; the first code equal to the caller's (in lower case) gives the name.
constexpr CountryRow kCountries[] = {
    {"ca", "Canada"},
    {"us", "U.S.A."},
    {"ad", "Andorra, Principality of"},
    {"ae", "United Arab Emirates"},
    {"af", "Afghanistan, Islamic State of"},
    {"ag", "Antigua And Barbuda"},
    {"ai", "Anguilla"},
    {"al", "Albania"},
    {"am", "Armenia"},
    {"an", "Netherlands Antilles"},
    {"ao", "Angola"},
    {"aq", "Antarctica"},
    {"ar", "Argentina"},
    {"as", "American Samoa"},
    {"at", "Austria"},
    {"au", "Australia"},
    {"aw", "Aruba"},
    {"az", "Azerbaidjan"},
    {"ba", "Bosnia - Herzegovina"},
    {"bb", "Barbados"},
    {"bd", "Bangladesh"},
    {"be", "Belgium"},
    {"bf", "Burkina Faso"},
    {"bg", "Bulgaria"},
    {"bh", "Bahrain"},
    {"bi", "Burundi "},
    {"bj", "Benin"},
    {"bm", "Bermuda"},
    {"bn", "Brunei Darussalam"},
    {"bo", "Bolivia"},
    {"br", "Brazil"},
    {"bs", "Bahamas"},
    {"bt", "Bhutan"},
    {"bv", "Bouvet Island"},
    {"bw", "Botswana"},
    {"by", "Belarus"},
    {"bz", "Belize"},
    {"cc", "Cocos (Keeling) Islands"},
    {"cf", "Central African Republic"},
    {"cd", "Congo, The Democratic Republic of the"},
    {"cg", "Congo"},
    {"ch", "Switzerland"},
    {"ci", "Ivory Coast (Cote D'Ivoire)"},
    {"ck", "Cook Islands"},
    {"cl", "Chile"},
    {"cm", "Cameroon"},
    {"cn", "China"},
    {"co", "Colombia"},
    {"cr", "Costa Rica"},
    {"cs", "Former Czechoslovakia"},
    {"cu", "Cuba"},
    {"cv", "Cape Verde"},
    {"cx", "Christmas Island"},
    {"cy", "Cyprus"},
    {"cz", "Czech Republic"},
    {"de", "Germany"},
    {"dj", "Djibouti"},
    {"dk", "Denmark"},
    {"dm", "Dominica"},
    {"do", "Dominican Republic"},
    {"dz", "Algeria"},
    {"ec", "Ecuador"},
    {"ee", "Estonia"},
    {"eg", "Egypt"},
    {"eh", "Western Sahara"},
    {"er", "Eritrea"},
    {"es", "Spain"},
    {"et", "Ethiopia"},
    {"fi", "Finland"},
    {"fj", "Fiji"},
    {"fk", "Falkland Islands"},
    {"fm", "Micronesia"},
    {"fo", "Faroe Islands"},
    {"fr", "France"},
    {"fx", "France (European Territory)"},
    {"ga", "Gabon"},
    {"gb", "Great Britain"},
    {"gd", "Grenada"},
    {"ge", "Georgia"},
    {"gf", "French Guyana"},
    {"gh", "Ghana"},
    {"gi", "Gibraltar"},
    {"gl", "Greenland"},
    {"gm", "Gambia"},
    {"gn", "Guinea"},
    {"gp", "Guadeloupe(French)"},
    {"gq", "Equatorial Guinea"},
    {"gr", "Greece"},
    {"gt", "Guatemala"},
    {"gu", "Guam(USA)"},
    {"gw", "Guinea Bissau"},
    {"gy", "Guyana"},
    {"hk", "Hong Kong"},
    {"hm", "Heard and McDonald Islands"},
    {"hn", "Honduras"},
    {"hr", "Croatia"},
    {"ht", "Haiti"},
    {"hu", "Hungary"},
    {"id", "Indonesia"},
    {"ie", "Ireland"},
    {"il", "Israel"},
    {"in", "India"},
    {"io", "British Indian Ocean Territory"},
    {"iq", "Iraq"},
    {"ir", "Iran"},
    {"is", "Iceland"},
    {"it", "Italy"},
    {"jm", "Jamaica"},
    {"jo", "Jordan"},
    {"jp", "Japan"},
    {"ke", "Kenya"},
    {"kg", "Kyrgyz Republic (Kyrgyzstan)"},
    {"kh", "Cambodia, Kingdom of"},
    {"ki", "Kiribati"},
    {"km", "Comoros"},
    {"kn", "Saint Kitts & Nevis Anguilla"},
    {"kp", "North Korea"},
    {"kr", "South Korea"},
    {"kw", "Kuwait"},
    {"ky", "Cayman Islands"},
    {"kz", "Kazakhstan"},
    {"la", "Laos"},
    {"lb", "Lebanon"},
    {"lc", "Saint Lucia"},
    {"li", "Liechtenstein"},
    {"lk", "Sri Lanka"},
    {"lr", "Liberia"},
    {"ls", "Lesotho"},
    {"lt", "Lithuania"},
    {"lu", "Luxembourg"},
    {"lv", "Latvia"},
    {"ly", "Libya"},
    {"ma", "Morocco"},
    {"mc", "Monaco"},
    {"md", "Moldavia"},
    {"mg", "Madagascar"},
    {"mh", "Marshall Islands"},
    {"mk", "Macedonia"},
    {"ml", "Mali"},
    {"mm", "Myanmar"},
    {"mn", "Mongolia"},
    {"mo", "Macau"},
    {"mp", "Northern Mariana Islands"},
    {"mq", "Martinique(French)"},
    {"mr", "Mauritania"},
    {"ms", "Montserrat"},
    {"mt", "Malta"},
    {"mu", "Mauritius"},
    {"mv", "Maldives"},
    {"mw", "Malawi"},
    {"mx", "Mexico"},
    {"my", "Malaysia"},
    {"mz", "Mozambique"},
    {"na", "Namibia"},
    {"nc", "New Caledonia (French)"},
    {"ne", "Niger"},
    {"nf", "Norfolk Island"},
    {"ng", "Nigeria"},
    {"ni", "Nicaragua"},
    {"nl", "Netherlands"},
    {"no", "Norway"},
    {"np", "Nepal"},
    {"nr", "Nauru"},
    {"nt", "Neutral Zone"},
    {"nu", "Niue"},
    {"nz", "New Zealand"},
    {"om", "Oman"},
    {"pa", "Panama"},
    {"pe", "Peru"},
    {"pf", "Polynesia(French)"},
    {"pg", "Papua New Guinea"},
    {"ph", "Philippines"},
    {"pk", "Pakistan"},
    {"pl", "Poland"},
    {"pm", "Saint Pierre and Miquelon"},
    {"pn", "Pitcairn Island"},
    {"pr", "Puerto Rico"},
    {"pt", "Portugal"},
    {"pw", "Palau"},
    {"py", "Paraguay"},
    {"qa", "Qatar"},
    {"re", "Reunion(French)"},
    {"ro", "Romania"},
    {"ru", "Russian Federation"},
    {"rw", "Rwanda"},
    {"sa", "Saudi Arabia"},
    {"sb", "Solomon Islands"},
    {"sc", "Seychelles"},
    {"sd", "Sudan"},
    {"se", "Sweden"},
    {"sg", "Singapore"},
    {"sh", "Saint Helena"},
    {"si", "Slovenia"},
    {"sj", "Svalbard and Jan Mayen Islands"},
    {"sk", "Slovak Republic"},
    {"sl", "Sierra Leone"},
    {"sm", "San Marino"},
    {"sn", "Senegal"},
    {"so", "Somalia"},
    {"sr", "Suriname"},
    {"st", "Saint Tome (Sao Tome) and Principe"},
    {"su", "Former USSR"},
    {"sv", "El Salvador"},
    {"sy", "Syria"},
    {"sz", "Swaziland"},
    {"tc", "Turks and Caicos Islands"},
    {"td", "Chad"},
    {"tf", "French Southern Territories"},
    {"tg", "Togo"},
    {"th", "Thailand"},
    {"tj", "Tadjikistan"},
    {"tk", "Tokelau"},
    {"tm", "Turkmenistan"},
    {"tn", "Tunisia"},
    {"to", "Tonga"},
    {"tp", "East Timor"},
    {"tr", "Turkey"},
    {"tt", "Trinidad And Tobago"},
    {"tv", "Tuvalu"},
    {"tw", "Taiwan"},
    {"tz", "Tanzania"},
    {"ua", "Ukraine"},
    {"ug", "Uganda"},
    {"uk", "United Kingdom"},
    {"um", "USA Minor Outlying Islands"},
    {"uy", "Uruguay"},
    {"uz", "Uzbekistan"},
    {"va", "Holy See (Vatican City State)"},
    {"vc", "Saint Vincent & Grenadines"},
    {"ve", "Venezuela"},
    {"vg", "Virgin Islands (British)"},
    {"vi", "Virgin Islands (USA)"},
    {"vn", "Vietnam"},
    {"vu", "Vanuatu"},
    {"wf", "Wallis and Futuna Islands"},
    {"ws", "Samoa"},
    {"ye", "Yemen"},
    {"yt", "Mayotte"},
    {"yu", "Yugoslavia"},
    {"za", "South Africa"},
    {"zm", "Zambia"},
    {"zr", "Zaire"},
    {"zw", "Zimbabwe"},
};
// Adding or removing a row without changing this count stops the build.
static_assert(std::size(kCountries) == 243);

// Counts positions from the left and weights them so that the rightmost digit gets 3. For "12345"
// (odd length), odd positions give 1+3+5=9 and even ones give 2+4=6, so total = 6 + 3*9 = 33 and
// the digit is 10-3 = 7.
std::string Mod10CheckDigit(std::string_view digits) {
  long long odd = 0, even = 0;
  for (size_t k = 0; k < digits.size(); ++k) {
    const char c = digits[k];
    // A character that is not a digit adds nothing but still takes up a position, so it shifts the
    // weights of the digits after it.
    const int value = c >= '0' && c <= '9' ? c - '0' : 0;
    (k % 2 == 0 ? odd : even) += value;  // position k + 1, counted from the left
  }
  // The weight 3 falls on the last digit and on every second one before it.
  const long long total = digits.size() % 2 ? even + 3 * odd : odd + 3 * even;
  // When total % 10 is 0 this yields "10"; keeping only the last character turns that into "0". An
  // empty input therefore gives "0".
  const std::string text = std::to_string(10 - total % 10);
  return text.substr(text.size() - 1);
}

// Only the ASCII capitals are folded. The whole code is compared, so "USA" or "u" matches no row.
std::string Country(std::string_view code) {
  std::string lower(code);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const CountryRow& row : kCountries)
    if (lower == row.code) return row.name;
  // The name for an unknown code ends with a blank.
  return "Unknown ";
}

// The ranges below compare whole strings in lexicographic order, not single characters. For
// example, "10" lies between "0" and "9" and goes to Val, giving 12, while "9x" sorts after "9"
// and falls through.
int16_t ZoneIndex(std::string_view zone) {
  // The empty string fails every test below and returns 1 without zone[0] ever being read.
  if (zone == " ") return 1;
  if (zone >= "0" && zone <= "9") {
    try {
      // Val reads the leading number and 2 is added: "0" gives 2 and "9" gives 11.
      return plat::CInt(plat::Val(zone) + 2);
    } catch (const plat::RuntimeError&) {
      return 1;  // a number no zone index can be
    }
  }
  // Only the first character counts: 'A' (65) gives 12 and 'Z' (90) gives 37. Strings such as "AB"
  // also pass the range test and take the index of their first letter.
  if (zone >= "A" && zone <= "Z") return static_cast<int16_t>(static_cast<unsigned char>(zone[0]) - 53);
  // Lower-case letters and other symbols come out as the blank's index.
  return 1;
}

// Index 2 plus 46 is 48, which is '0'; index 12 plus 53 is 65, which is 'A'. Index 1 and anything
// outside 2 to 37 give a blank.
std::string ZoneToAscii(int index) {
  if (index >= 2 && index <= 11) return std::string(1, static_cast<char>(index + 46));
  if (index >= 12 && index <= 37) return std::string(1, static_cast<char>(index + 53));
  return " ";
}

}  // namespace
}  // namespace zortools

using namespace zortools;

extern "C" {

// Returns a one-character string holding the check digit of the whole text passed in.
plat::BSTR MOD10CD(plat::BSTR* digits) {
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(Mod10CheckDigit(Text(digits))); });
}

// Drops the first two characters and keeps at most the next 11 as the UPC body, then appends that
// body's own check digit. A 14-character input thus gives 12 characters. An input of two
// characters or fewer gives just "0", the check digit of nothing.
plat::BSTR GITNTOUPC(plat::BSTR* tradeItemNumber) {
  return Guarded<plat::BSTR>(nullptr, [&] {
    const std::string_view text = Text(tradeItemNumber);
    // substr clips at the end of the text, so an input of 3 to 12 characters gives a body shorter
    // than 11.
    const std::string_view upc = text.size() > 2 ? text.substr(2, 11) : std::string_view();
    return Result(std::string(upc) + Mod10CheckDigit(upc));
  });
}

// Returns the table's name for the code, or the unknown-code text.
plat::BSTR COUNTRY(plat::BSTR* code) {
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(Country(Text(code))); });
}

// The fallback passed to Guarded is 1, the blank's index, where the other entry points use 0 or
// nullptr.
int16_t ZONEINDEX(plat::BSTR* zone) {
  return Guarded<int16_t>(1, [&] { return ZoneIndex(Text(zone)); });
}

// The index arrives as a 16-bit value and is widened to int before the range tests.
plat::BSTR ZONETOASCII(const int16_t* index) {
  return Guarded<plat::BSTR>(nullptr, [&] { return Result(ZoneToAscii(Value(index))); });
}

}  // extern "C"
