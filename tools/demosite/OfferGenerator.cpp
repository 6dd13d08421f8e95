/*
 * Computes the offers of a car site on demand instead of storing them: properties come from a hash
 * of the seed, the offer's number and a field id, so the same offer reads the same each time it is
 * asked for. Get turns these values into a complete offer, while Matches recomputes just the ones
 * a filter looks at and Find collects the matching numbers. Since Matches and Get derive make,
 * model, fuel, year and price separately, their formulas and the name tables must change together.
 * Variety has to be set after Reset, which clears it, and once the starting offers are counted.
 */
#include "OfferGenerator.h"

#include <Poco/DateTime.h>
#include <Poco/DateTimeFormatter.h>
#include <Poco/String.h>
#include <Poco/Timespan.h>
#include <cstdio>
#include <ctime>

namespace Dravnel::DemoSite
{

namespace
{

/// The fields of an offer, each drawn from its own stream of the hash.
enum FieldId
{
    MakeField,
    ModelField,
    YearField,
    PriceField,
    MileageField,
    EngineField,
    FuelField,
    GearboxField,
    ColourField,
    CityField,
    StreetField,
    PhoneField,
    SoldField,
    PhotosField,
    DescriptionField,
    // The values feed the hash in Field, so inserting or reordering entries would change the
    // generated offers of existing seeds; a new field belongs at the end.
    CurrencyField
};

const char* const MakeNames[] = {"Toyota", "Volkswagen", "Ford", "BMW", "Lada", "Skoda"};
// Rows follow the order of MakeNames, and the row length of 3 is repeated as a plain number in Get
// and Matches.
const char* const ModelNames[][3] = {{"Corolla", "Camry", "RAV4"},  {"Golf", "Passat", "Polo"},
                                     {"Focus", "Mondeo", "Fiesta"}, {"320", "520", "X5"},
                                     {"Granta", "Vesta", "Niva"},   {"Octavia", "Fabia", "Superb"}};
// Get indexes this table modulo Fuels().size(), so both lists need the same length and order.
const char* const FuelNames[] = {"Petrol", "Diesel", "Hybrid", "Gas"};
const char* const Gearboxes[] = {"manual", "automatic"};
const char* const Colours[] = {"white", "black", "silver", "red", "blue", "green"};
// Cyrillic texts, so that the page's charset matters (all of them exist in windows-1251).
const char* const Cities[] = {
    "\xd0\x9c\xd0\xbe\xd1\x81\xd0\xba\xd0\xb2\xd0\xb0", "\xd0\x9a\xd0\xb0\xd0\xb7\xd0\xb0\xd0\xbd\xd1\x8c",
    "\xd0\xa1\xd0\xb0\xd0\xbc\xd0\xb0\xd1\x80\xd0\xb0", "\xd0\x9f\xd0\xb5\xd1\x80\xd0\xbc\xd1\x8c", "Tver"};
const char* const Streets[] = {"Lenina", "Mira", "Sadovaya", "\xd0\x9b\xd0\xb5\xd1\x81\xd0\xbd\xd0\xb0\xd1\x8f"};
const char* const Phrases[] = {
    "One owner, full service history.",
    "\xd0\x9e\xd1\x82\xd0\xbb\xd0\xb8\xd1\x87\xd0\xbd\xd0\xbe\xd0\xb5 \xd1\x81\xd0\xbe\xd1\x81\xd1\x82\xd0\xbe\xd1\x8f"
    "\xd0\xbd\xd0\xb8\xd0\xb5.",
    "New tyres & brakes.",
    "Winter wheels included.",
    "Never crashed, garage kept.",
    "Air conditioning",
    "Heated seats",
    "Parking sensors",
    "Cruise control",
    "\xd0\xa2\xd0\xbe\xd1\x80\xd0\xb3 \xd1\x83\xd0\xbc\xd0\xb5\xd1\x81\xd1\x82\xd0\xb5\xd0\xbd.",
};
constexpr size_t PhraseCount = sizeof(Phrases) / sizeof(Phrases[0]);
// Texts that the pages write with entities (quotes, apostrophes, angle brackets, and a
// letter outside ASCII), for the variety of rich texts.
const char* const RichPhrases[] = {
    "Service & Pickerl neu.",     "Sold \"as is\", no warranty.",       "Owner's manual and two keys.",
    "Tyres 6 mm > legal 1.6 mm.", "Price <negotiable> for quick sale.", "\xc3\x96lwechsel bei 90 000 km.",
};
constexpr size_t RichPhraseCount = sizeof(RichPhrases) / sizeof(RichPhrases[0]);

/// The newest of the offers that exist when recent dates start is published this long before
/// the end of recent dates; offers added later a minute apart after it.
constexpr int64_t RecentNewest = 2 * 60 * 60;
constexpr int64_t AddedStep = 60;

// Mixes all 64 bits using wrapping unsigned arithmetic, so neighbouring inputs such as offers 7
// and 8 give unrelated values.
uint64_t SplitMix(uint64_t x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

template <size_t N> const char* Pick(const char* const (&names)[N], uint64_t value) { return names[value % N]; }

} // namespace

std::string LocalText(int64_t time, const char* format)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local{};
    localtime_r(&seconds, &local);
    char text[64];
    // strftime returns 0 when the text does not fit, leaving the buffer's contents unspecified, so
    // an empty string is returned instead.
    return std::strftime(text, sizeof(text), format, &local) ? text : "";
}

namespace
{

} // namespace

OfferGenerator::OfferGenerator(uint64_t seed, size_t count) : m_seed(seed), m_count(count) {}

void OfferGenerator::Reset(uint64_t seed, size_t count)
{
    m_seed = seed;
    m_count = count;
    m_variety = Variety();
    m_recentCount = 0;
}

void OfferGenerator::SetVariety(const Variety& variety)
{
    m_variety = variety;
    // The count at this moment divides the offers: those below it are dated backwards from the
    // newest, those added later forwards. Adding offers before this call would date them as old
    // ones.
    m_recentCount = m_count.load();
}

uint64_t OfferGenerator::Field(size_t number, int field) const
{
    // The inner hash separates offers and the outer one separates fields; adding the field id
    // directly to the number would make one offer's field equal to the next offer's preceding
    // field.
    return SplitMix(SplitMix(m_seed * 0x100000001b3ULL + number) + static_cast<uint64_t>(field));
}

const std::vector<std::string>& OfferGenerator::Makes()
{
    static const std::vector<std::string> makes = {"toyota", "volkswagen", "ford", "bmw", "lada", "skoda"};
    return makes;
}

const std::vector<std::string>& OfferGenerator::Models()
{
    static const std::vector<std::string> models = []
    {
        std::vector<std::string> all;
        // Flattens the table row by row, so a model's index is make * 3 + model: Ford (2) and
        // Mondeo (1) give 7, "mondeo". Matches relies on this layout.
        for (const auto& makeModels : ModelNames)
            for (const char* name : makeModels)
                all.push_back(Poco::toLower(std::string(name)));
        return all;
    }();
    return models;
}

const std::vector<std::string>& OfferGenerator::Fuels()
{
    static const std::vector<std::string> fuels = {"petrol", "diesel", "hybrid", "gas"};
    return fuels;
}

// An empty set or a bound of 0 or less places no restriction, and both bounds are inclusive. Names
// are compared in lower case, as Makes, Models and Fuels list them.
bool OfferGenerator::Matches(size_t number, const Filter& filter) const
{
    if (!filter.makes.empty() && !filter.makes.count(Makes()[Field(number, MakeField) % Makes().size()]))
        return false;
    if (!filter.models.empty() &&
        !filter.models.count(Models()[Field(number, MakeField) % Makes().size() * 3 + Field(number, ModelField) % 3]))
        return false;
    if (!filter.fuels.empty() && !filter.fuels.count(Fuels()[Field(number, FuelField) % Fuels().size()]))
        return false;
    const int year = FirstYear + static_cast<int>(Field(number, YearField) % (LastYear - FirstYear + 1));
    if (!filter.years.empty() && !filter.years.count(year))
        return false;
    // Ranges from 1500 to 39900 in steps of 100.
    const int price = 1500 + 100 * static_cast<int>(Field(number, PriceField) % 385);
    if ((filter.priceFrom > 0 && price < filter.priceFrom) || (filter.priceTo > 0 && price > filter.priceTo))
        return false;
    const int mileage = MileageOf(number, year);
    return (filter.mileageFrom <= 0 || mileage >= filter.mileageFrom) &&
           (filter.mileageTo <= 0 || mileage <= filter.mileageTo);
}

int OfferGenerator::MileageOf(size_t number, int year) const
{
    // Gives each year its own band of 9000: the last year yields 9000 to 17999, the year before
    // 18000 to 26999, so an older car always has the higher mileage.
    return (LastYear + 1 - year) * 9000 + static_cast<int>(Field(number, MileageField) % 9000);
}

std::vector<size_t> OfferGenerator::Find(const Filter& filter) const
{
    std::vector<size_t> found;
    // Higher numbers are newer, so counting down returns the newest first. Testing before
    // decrementing lets the unsigned counter reach 0 and handles an empty site.
    for (size_t number = Count(); number-- > 0;)
        if (Matches(number, filter))
            found.push_back(number);
    return found;
}

Offer OfferGenerator::Get(size_t number) const
{
    Offer offer;
    offer.number = number;
    const uint64_t make = Field(number, MakeField) % Makes().size();
    offer.make = MakeNames[make];
    offer.model = ModelNames[make][Field(number, ModelField) % 3];
    offer.year = FirstYear + static_cast<int>(Field(number, YearField) % (LastYear - FirstYear + 1));
    offer.price = 1500 + 100 * static_cast<int>(Field(number, PriceField) % 385);
    offer.mileage = MileageOf(number, offer.year);
    offer.engine = 1000 + 100 * static_cast<int>(Field(number, EngineField) % 30);
    offer.fuel = FuelNames[Field(number, FuelField) % Fuels().size()];
    offer.gearbox = Pick(Gearboxes, Field(number, GearboxField));
    offer.colour = Pick(Colours, Field(number, ColourField));
    const uint64_t place = Field(number, CityField);
    offer.city = Pick(Cities, place);
    // Dividing by 7 keeps the house number from simply following the street index. A value of 1000
    // gives "Lenina 23": 1000 % 4 is 0, and 1000 / 7 % 120 is 22.
    offer.street = std::string(Pick(Streets, Field(number, StreetField))) + " " +
                   std::to_string(1 + Field(number, StreetField) / 7 % 120);
    const uint64_t phone = Field(number, PhoneField);
    char digits[32];
    // Takes successive decimal digits of one value: 123456789 gives "+7 (989) 567-34-12".
    std::snprintf(digits, sizeof(digits), "+7 (9%02u) %03u-%02u-%02u", static_cast<unsigned>(phone % 100),
                  static_cast<unsigned>(phone / 100 % 1000), static_cast<unsigned>(phone / 100000 % 100),
                  static_cast<unsigned>(phone / 10000000 % 100));
    offer.phone = digits;
    offer.currency =
        m_variety.twoCurrencies && Field(number, CurrencyField) % 3 == 0 ? std::string("EUR") : std::string("USD");
    // Without recent dates, offers are 7 minutes apart from the start of 2024: number 100 is
    // published at 11:40 on 1 January.
    if (m_variety.recentUntil == 0)
    {
        // A wall-clock time, the same text in every time zone.
        const Poco::DateTime published =
            Poco::DateTime(2024, 1, 1) + Poco::Timespan(static_cast<long>(number) * 7 * Poco::Timespan::MINUTES);
        offer.published = Poco::DateTimeFormatter::format(published, "%Y-%m-%d %H:%M");
        std::tm local{};
        local.tm_year = published.year() - 1900;
        local.tm_mon = published.month() - 1;
        local.tm_mday = published.day();
        local.tm_hour = published.hour();
        local.tm_min = published.minute();
        // Lets mktime decide whether daylight saving applies. The text stays fixed, while the
        // seconds depend on the machine's time zone.
        local.tm_isdst = -1;
        offer.publishedTime = static_cast<int64_t>(std::mktime(&local));
    }
    else
    {
        // With 100 starting offers, number 99 falls two hours before recentUntil, 98 one
        // recentStep earlier, and the added number 100 one minute after 99.
        if (number < m_recentCount)
            offer.publishedTime = m_variety.recentUntil - RecentNewest -
                                  static_cast<int64_t>(m_recentCount - 1 - number) * m_variety.recentStep;
        else
            offer.publishedTime =
                m_variety.recentUntil - RecentNewest + static_cast<int64_t>(number + 1 - m_recentCount) * AddedStep;
        // Drops the seconds so that the stored time agrees with the text, which shows only
        // minutes.
        offer.publishedTime -= offer.publishedTime % 60;
        offer.published = LocalText(offer.publishedTime, "%Y-%m-%d %H:%M");
    }
    // One draw decides both flags, so an offer is never sold and expired at once: 0 to 9 is sold,
    // 10 to 13 expired.
    const uint64_t state = Field(number, SoldField) % 100;
    offer.sold = state < 10;
    offer.expired = state >= 10 && state < 14;
    offer.photos = static_cast<int>(Field(number, PhotosField) % 6);
    const uint64_t text = Field(number, DescriptionField);
    const size_t sections = 2 + text % 5;
    const size_t phrases = m_variety.richTexts ? PhraseCount + RichPhraseCount : PhraseCount;
    for (size_t i = 0; i < sections; ++i)
    {
        // A step of 3 shares no factor with 10 or 16 phrases, so up to six sections never repeat
        // one; a phrase total divisible by 3 could. For a text value of 38 without rich texts,
        // five sections take phrases 5, 8, 1, 4 and 7.
        const size_t k = (text / 7 + i * 3) % phrases;
        offer.description.push_back(k < PhraseCount ? Phrases[k] : RichPhrases[k - PhraseCount]);
    }
    return offer;
}

} // namespace Dravnel::DemoSite
