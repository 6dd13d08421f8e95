#pragma once

#include <cstddef>
#include <wx/string.h>

namespace Dravnel::Core
{

class Parameter;
class ParameterValue;

/// One detail line of an offer: a parameter's value with the parameter's presentation
/// codes. The parameter and value pointers point into the site definitions and are not
/// owned; they are null until the line is resolved against the site.
class DetailInfoItem
{
public:
    DetailInfoItem() = default;
    DetailInfoItem(size_t parameterId, size_t valueId, const wxString& valueText);
    virtual ~DetailInfoItem() = default;

    /// A copy owned by the caller; the resolved pointers are shared, not copied.
    DetailInfoItem* Clone() const;

    size_t GetParameterId() const { return m_parameterId; }
    void SetParameterId(size_t id) { m_parameterId = id; }
    /// 0 when the value is free text or a number without an id.
    size_t GetValueId() const { return m_valueId; }
    void SetValueId(size_t id) { m_valueId = id; }
    /// The value as stored.
    const wxString& GetValueText() const { return m_valueText; }
    void SetValueText(const wxString& text) { m_valueText = text; }
    const Parameter* GetParameter() const { return m_parameter; }
    void SetParameter(const Parameter* parameter) { m_parameter = parameter; }
    const ParameterValue* GetParameterValue() const { return m_value; }
    void SetParameterValue(const ParameterValue* value) { m_value = value; }
    /// ParameterUI::MapTableFieldType: the offer or contact column the value fills.
    int GetMapType() const { return m_mapType; }
    void SetMapType(int mapType) { m_mapType = mapType; }
    /// ParameterUI::HtmlUIType; 0 when the parameter or its value is a range.
    int GetUIType() const { return m_uiType; }
    void SetUIType(int uiType) { m_uiType = uiType; }
    /// Parameter::CarsModelType.
    int GetModelType() const { return m_modelType; }
    void SetModelType(int modelType) { m_modelType = modelType; }
    /// ParameterUI::AreaUIType.
    int GetArea() const { return m_area; }
    void SetArea(int area) { m_area = area; }
    /// Unit group of the value, 0 for none.
    int GetMeasureGroup() const { return m_measureGroup; }
    void SetMeasureGroup(int group) { m_measureGroup = group; }
    /// The parameter's caption, for parameters without a model type.
    const wxString& GetName() const { return m_name; }
    void SetName(const wxString& name) { m_name = name; }
    /// The value as displayed.
    const wxString& GetValueLabel() const { return m_valueLabel; }
    void SetValueLabel(const wxString& label) { m_valueLabel = label; }

private:
    size_t m_parameterId = 0;
    size_t m_valueId = 0;
    wxString m_valueText;
    const Parameter* m_parameter = nullptr;  // not owned
    const ParameterValue* m_value = nullptr; // not owned
    int m_mapType = 0;
    int m_uiType = 0;
    int m_modelType = 0;
    int m_area = 0;
    int m_measureGroup = 0;
    wxString m_name;
    wxString m_valueLabel;
};

} // namespace Dravnel::Core
