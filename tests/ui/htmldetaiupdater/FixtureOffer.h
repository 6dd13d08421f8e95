/*
 * Builds a new offer on each call, so a test can mark it, sell it or clone it without touching the
 * offer of another test. The contact is created first and passed to MakeOffer with the detail
 * lines; the offer's own fields and the description are set afterwards. The texts mix ampersands,
 * angle brackets and the word diesel on purpose-built lines, which lets the same offer serve the
 * escaping and the search pages.
 */
#pragma once

// The offer whose pages are reviewed in tests/data/offerpages/: a dealer's diesel with
// main, comfort, security and further lines, a price above the market and a description
// holding markup and a line break.

#include "OfferBuilder.h"

#include <memory>

namespace Dravnel::Test
{

inline std::unique_ptr<Core::CatalogItem> FixtureOffer()
{
    auto* contact = new Core::Contact(Core::Contact::CONTACT_DEALER, "A&B <b>x</b> Autohaus");
    contact->SetZipCode("10115");
    contact->SetCity("Berlin");
    contact->SetCountryName("Germany");
    contact->SetPhone1("+493012345678");
    contact->SetMobile1("01701234567");
    contact->SetMail("info@ab.test");
    // The order of these lines matters: the golden page test reads the third one, type 3, by its
    // index. Lines of type 0 that carry a sixth field bring their own label there.
    auto offer = MakeOffer(
        {
            {1, 1, 8, "12", "Volkswagen"},
            {2, 1, 8, "120", "Golf"},
            {3, 1, 5, "1.9 TDI Diesel Comfortline", "1.9 TDI Diesel Comfortline"},
            {5, 1, 5, "2004-03", "03/2004"},
            {6, 1, 5, "154000", "154 000 km"},
            {8, 1, 5, "7950", "7 950 <&>"},
            {12, 1, 8, "801", "EUR"},
            {13, 1, 7, "1", ""},
            {14, 1, 8, "2", "Diesel"},
            {22, 1, 7, "0", ""},
            {501, 1, 7, "0", ""},
            {0, 1, 7, "1", "", "Service book"},
            {210, 2, 7, "1", ""},
            {200, 2, 8, "3", "Automatic"},
            {207, 2, 7, "0", ""},
            {0, 2, 7, "1", "", "Diesel heater"},
            {402, 4, 8, "6", "Front & side"},
            {403, 4, 7, "1", ""},
            {0, 5, 5, "2", "", "Owners"},
            {0, 5, 7, "1", "", "Non-smoker"},
            {0, 0, 5, "A&B <b>x</b> Autohaus", "", "", 2},
        },
        contact);
    offer->SetId(42);
    offer->SetContactId(5);
    // The detail page test registers a site under this same id.
    offer->SetPageID(7);
    offer->SetPhone("+493012345678");
    offer->SetVAT(static_cast<Core::CatalogItem::VAT>(1));
    offer->SetPriceLevel(2);
    offer->SetDetailUrls("https://www.example-cars.test/offer?id=42");
    offer->GetDetailInfo()->AddExtendedItem(
        "Description", "Well kept diesel.\r\nNew tyres <INTERNET href='file:///'/>\nDiesel filter & oil changed.", 3);
    return offer;
}

} // namespace Dravnel::Test
