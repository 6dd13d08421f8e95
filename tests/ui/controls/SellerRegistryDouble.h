#pragma once

#include "ControlsHostDouble.h"
#include "ui/controls/SellerPopup.h"

#include <vector>

namespace Dravnel::Test
{

/// The application core's seller-popup registry as the controls see it: a popup that
/// registers is filled from the contact book, or with a copy of the first registered
/// popup's entries; contacts added, deleted and renamed reach every registered popup alike.
/// Like the model, it edits the popups only through their entry-list interface. Set it with
/// Use() for one test; it puts the previous host back when it dies.
class SellerRegistryDouble : public ControlsHostDouble
{
public:
    struct Seller
    {
        unsigned long id;
        Core::Contact::Type type;
        wxString name;
    };

    explicit SellerRegistryDouble(std::vector<Seller> contacts = {})
        : m_contacts(std::move(contacts)), m_previous(UI::Controls::IControlsHost::Get())
    {
        UI::Controls::IControlsHost::Set(this);
    }
    ~SellerRegistryDouble() override { UI::Controls::IControlsHost::Set(m_previous); }
    SellerRegistryDouble(const SellerRegistryDouble&) = delete;
    SellerRegistryDouble& operator=(const SellerRegistryDouble&) = delete;

    void RegisterContact(UI::Controls::SellerPopup* popup) override
    {
        Core::ISellerEntryList* entries = popup;
        if (!m_popups.empty())
        {
            const Core::ISellerEntryList* first = m_popups.front();
            for (size_t i = 0; i < first->GetEntryCount(); ++i)
                Add(entries, {static_cast<unsigned long>(first->GetEntryId(i)),
                              first->IsEntryPrivate(i) ? Core::Contact::CONTACT_PRIVATE : Core::Contact::CONTACT_DEALER,
                              first->GetEntryName(i)});
        }
        else
            for (const Seller& contact : m_contacts)
                Add(entries, contact);
        entries->UpdateItemCount();
        m_popups.push_back(popup);
    }

    void AddContact(const Seller& contact)
    {
        m_contacts.push_back(contact);
        for (Core::ISellerEntryList* popup : m_popups)
        {
            Add(popup, contact);
            popup->UpdateItemCount();
        }
    }
    void DeleteContact(unsigned long id)
    {
        if (m_popups.empty())
            return;
        const int position = m_popups.front()->GetItems()->GetIndexById(id);
        if (position == wxNOT_FOUND)
            return;
        for (Core::ISellerEntryList* popup : m_popups)
        {
            popup->RemoveAt(static_cast<size_t>(position));
            popup->UpdateItemCount();
        }
    }
    /// The new name in place in every popup: same position, no re-sorting, no repaint.
    void RenameContact(unsigned long id, const wxString& name)
    {
        if (m_popups.empty())
            return;
        const int position = m_popups.front()->GetItems()->GetIndexById(id);
        if (position != wxNOT_FOUND)
            for (Core::ISellerEntryList* popup : m_popups)
                popup->SetEntryName(static_cast<size_t>(position), name);
    }

    std::vector<Seller> m_contacts;

private:
    static void Add(Core::ISellerEntryList* items, const Seller& contact)
    {
        if (contact.type != Core::Contact::CONTACT_DEALER)
            items->AddPrivate(contact.name, contact.id);
        else
            items->AddDealer(contact.name, contact.id);
    }

    UI::Controls::IControlsHost* m_previous;
};

} // namespace Dravnel::Test
