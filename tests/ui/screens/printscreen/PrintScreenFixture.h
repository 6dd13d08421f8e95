#pragma once

// What the print screen tests share: offers made for printing, and a print screen in the
// test frame over the offer views' environment, with the user's steps on its list and popup.

#include "OfferViewsEnvironment.h"
#include "addinctrl/StaticText.h"
#include "configuration/FieldInfo.h"
#include "configuration/Settings.h"
#include "configuration/SettingsFile.h"
#include "data/CatalogItemImages.h"
#include "data/DetailInfoHendler.h"
#include "data/ExchangeRateInfo.h"
#include "data/PinnedLocale.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"
#include "ui/controls/PritnCheckListBox.h"
#include "ui/htmldetaiupdater/OfferBuilder.h"
#include "ui/popups/PrintSettingsPopup.h"
#include "ui/screens/printscreen/PreviewCanvas.h"
#include "ui/screens/printscreen/PrintPageMaxCtrl.h"
#include "ui/screens/printscreen/PrintPageTextCtrl.h"
#include "ui/screens/printscreen/PrintScreen.h"
#include "ui/screens/wxScreenEvent.h"

#include <memory>
#include <wx/bmpbuttn.h>
#include <wx/ffile.h>
#include <wx/filename.h>
#include <wx/prntbase.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/utils.h>

namespace Dravnel::Test
{

inline const int kEuro = 801;

/// A dealer's offer of the given make with a price in euros, VAT shown, and a description.
inline std::unique_ptr<Core::CatalogItem> PrintOffer(const wxString& make, double price,
                                                     const wxString& description = wxString(), int currency = kEuro)
{
    auto offer = MakeOffer({
        {1, 1, 8, "12", make},
        {2, 1, 8, "120", "Model " + make},
        {8, 1, 5, wxString::Format("%.0f", price), wxString::Format("%.0f", price)},
        {12, 1, 8, wxString::Format("%d", currency), "EUR"},
        {13, 1, 7, "1", ""},
        {6, 1, 5, "154000", "154000 km"},
    });
    offer->SetMark(make);
    offer->SetPrice(price);
    offer->SetCurrencyId(currency);
    offer->SetVAT(static_cast<Core::CatalogItem::VAT>(1));
    if (!description.empty())
        offer->GetDetailInfo()->AddExtendedItem("Description", description, 2);
    return offer;
}

/// `count` tags, each followed by a word.
inline wxString Lines(const wxString& tag, int count)
{
    wxString text;
    for (int i = 0; i < count; ++i)
        text << "line " << i << tag;
    return text;
}

class PrintScreenTest : public OfferViewTest
{
protected:
    PrintScreenTest()
    {
        Core::ExchangeRateInfo::GetInstance()->SetSystemCurrency(kEuro);
        // Every test starts from the seller's price and address chosen (the built-in choices
        // show neither); a destroyed screen stores its own.
        Configuration::Settings* settings = Configuration::Settings::GetInstance();
        settings->GetField("PrintScreen", "VendorAddress")->GetValue() = 1L;
        settings->GetField("PrintScreen", "VendorPrice")->GetValue() = 1L;
        settings->GetField("PrintScreen", "CustomPercentPrice")->GetValue() = 1.0;
        settings->GetField("PrintScreen", "Photo")->GetValue() = false;
        SetFrameClientSize(wxSize(1000, 700));
        m_screen = MakeScreen();
    }
    ~PrintScreenTest() override
    {
        if (m_screen)
            m_screen->Destroy();
        Core::ExchangeRateInfo::Free();
    }

    UI::PrintScreen* MakeScreen()
    {
        auto* screen = new UI::PrintScreen(GetFrame(), 32306, wxPoint(0, 0), wxSize(1, 1), 0);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(screen, 1, wxEXPAND);
        GetFrame()->SetSizer(sizer);
        GetFrame()->Layout();
        return screen;
    }

    /// Hands the offers to the screen as the opener does and fills it.
    bool Fill(std::vector<std::unique_ptr<Core::CatalogItem>> offers)
    {
        for (auto& offer : offers)
            m_screen->GetCatalogItems().Add(offer.release());
        return m_screen->FillScreen();
    }

    bool FillThree()
    {
        std::vector<std::unique_ptr<Core::CatalogItem>> offers;
        offers.push_back(PrintOffer("Alfa", 10000));
        offers.push_back(PrintOffer("Bravo", 20000));
        offers.push_back(PrintOffer("Charlie", 30000));
        return Fill(std::move(offers));
    }

    /// The user turns a row's tick over, as a click on its check picture does.
    void ToggleTick(size_t row)
    {
        UI::Controls::PritnCheckListBox* list = m_screen->GetCheckList();
        list->Check(row, !list->IsChecked(row));
        wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(static_cast<int>(row));
        list->GetEventHandler()->ProcessEvent(event);
    }

    void SelectRow(size_t row)
    {
        UI::Controls::PritnCheckListBox* list = m_screen->GetCheckList();
        list->SetSelection(static_cast<int>(row));
        wxCommandEvent event(wxEVT_LISTBOX, list->GetId());
        event.SetEventObject(list);
        event.SetInt(static_cast<int>(row));
        list->GetEventHandler()->ProcessEvent(event);
    }

    /// Sets the popup's choices and presses its Ok, as the user does.
    void ChooseInPopup(size_t address, size_t price, double percent, bool photos)
    {
        UI::PrintSettingsPopup* popup = m_screen->GetSettingsPopup();
        popup->SelectAddress(address);
        popup->SelectPrice(price);
        popup->SetPersentPrice(percent);
        popup->UseAddinPhoto(photos);
        wxCommandEvent ok(wxEVT_BUTTON, wxID_OK);
        ok.SetEventObject(popup);
        popup->GetEventHandler()->ProcessEvent(ok);
    }

    int CurrentPage() const { return m_screen->GetPrintPreview()->GetCurrentPage(); }

    UI::PrintScreen* m_screen = nullptr;
};

} // namespace Dravnel::Test
