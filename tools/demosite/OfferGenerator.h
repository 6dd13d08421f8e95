#pragma once

#include <atomic>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace Dravnel::DemoSite
{

/// One generated car offer. Texts are UTF-8.
struct Offer
{
    /// Position in the order of creation, from 0 (the oldest); the offer's addresses use it.
    size_t number = 0;
    std::string make;
    std::string model;
    int year = 0;
    /// In `currency`.
    int price = 0;
    /// "USD" or "EUR" (the pages show "$" or "&euro;").
    std::string currency = "USD";
    /// Kilometres.
    int mileage = 0;
    /// Cubic centimetres.
    int engine = 0;
    std::string fuel;
    std::string gearbox;
    std::string colour;
    std::string city;
    std::string street;
    /// As the phone picture shows it, e.g. "+7 (912) 345-67-89".
    std::string phone;
    /// Local time "YYYY-MM-DD HH:MM".
    std::string published;
    /// The same as seconds since 1970 (the minute's start), for pages that name the day.
    int64_t publishedTime = 0;
    bool sold = false;
    /// The detail page says the offer has expired.
    bool expired = false;
    /// Photos "/photo/<number>/<k>.jpg", k from 0.
    int photos = 0;
    /// The description's sections in page order: paragraphs, lines and list items.
    std::vector<std::string> description;
};

/// What a catalog request asks for; empty sets and zero bounds do not filter.
struct Filter
{
    std::set<std::string> makes;
    std::set<std::string> models;
    std::set<std::string> fuels;
    std::set<int> years;
    int priceFrom = 0;
    int priceTo = 0;
    /// In kilometres, as the pages show the mileage.
    int mileageFrom = 0;
    int mileageTo = 0;
};

/// What makes offers less uniform than the default ones; everything is off by default, so
/// that tests written against the plain offers keep them.
struct Variety
{
    /// About a third of the offers are priced in euros.
    bool twoCurrencies = false;
    /// Descriptions also hold quotes, apostrophes and angle brackets, which the pages write
    /// as HTML entities.
    bool richTexts = false;
    /// Seconds since 1970; not 0: the offers that exist at the start are published every
    /// `recentStep` seconds up to this time (the newest two hours before it), so that their
    /// times fall in every hour of today, yesterday and the days before; offers added later
    /// are published a minute after it each. 0: every offer i is published at 2024-01-01
    /// 00:00 plus 7 minutes times i.
    int64_t recentUntil = 0;
    int64_t recentStep = 37 * 60;
};

/// Offers computed from a seed and their number alone: nothing is kept per offer, so a
/// site of 100 000 offers costs no memory. Offer i is the same for every run with the
/// same seed; adding offers only raises the count. The count may grow while other
/// threads read offers.
class OfferGenerator
{
public:
    explicit OfferGenerator(uint64_t seed = 1, size_t count = 0);
    OfferGenerator(const OfferGenerator&) = delete;
    OfferGenerator& operator=(const OfferGenerator&) = delete;

    void Reset(uint64_t seed, size_t count);
    /// Before the site serves; with recent dates the current count is the number of offers
    /// published before `recentUntil`.
    void SetVariety(const Variety& variety);
    const Variety& GetVariety() const { return m_variety; }
    uint64_t Seed() const { return m_seed; }
    size_t Count() const { return m_count.load(); }
    /// Adds n offers, newer than every earlier one.
    void Add(size_t n) { m_count += n; }

    /// Offer `number` (it need not exist yet: the generator only computes).
    Offer Get(size_t number) const;
    /// Whether the offer matches the filter; cheaper than Get.
    bool Matches(size_t number, const Filter& filter) const;
    /// The numbers of the matching offers, newest first.
    std::vector<size_t> Find(const Filter& filter) const;

    /// The send values the catalog understands, as the pages and the site definition use them.
    static const std::vector<std::string>& Makes();
    /// Every make's models, the makes in the order of Makes().
    static const std::vector<std::string>& Models();
    static const std::vector<std::string>& Fuels();
    static constexpr int FirstYear = 1995;
    static constexpr int LastYear = 2024;

private:
    uint64_t Field(size_t number, int field) const;
    /// The mileage of offer `number` first registered in `year`.
    int MileageOf(size_t number, int year) const;

    uint64_t m_seed;
    std::atomic<size_t> m_count;
    Variety m_variety;
    /// The offers published before `recentUntil`.
    size_t m_recentCount = 0;
};

/// A time (seconds since 1970) as local time in a strftime format.
std::string LocalText(int64_t time, const char* format);

} // namespace Dravnel::DemoSite
