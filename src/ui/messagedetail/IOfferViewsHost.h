#pragma once

namespace Dravnel::Core
{
class ModelApp;
} // namespace Dravnel::Core

namespace Dravnel::UI
{

/// What the offer detail page and the photo gallery need of the application object: the
/// central model. The application object sets its implementation once at start and clears
/// it at exit; tests set one over a model of their own. Main thread only.
class IOfferViewsHost
{
public:
    virtual ~IOfferViewsHost() = default;

    /// The implementation in use, or null before the application object set one.
    static IOfferViewsHost* Get() { return m_instance; }
    /// Sets the implementation (not owned); null clears it.
    static void Set(IOfferViewsHost* host) { m_instance = host; }

    /// The loaded central model, or null before it exists; not owned.
    virtual Core::ModelApp* GetModel() = 0;

private:
    static IOfferViewsHost* m_instance;
};

} // namespace Dravnel::UI
