#ifndef GR_SHADER_H
#define GR_SHADER_H

#include <gr/ContextObject.h>
#include <lang/String.h>
#include <math/float4.h>
#include <math/float4x4.h>

namespace gr
{

class BaseTexture;

/** A set of rendering states with named parameters, used as begin, passes, end. */
class Shader : public ContextObject
{
public:
	/** The order in which a primitive drawn with the shader puts its triangles. */
	enum SortType : int
	{
		SORT_NONE = 0,
		SORT_BACKTOFRONT = 1,
		SORT_FRONTTOBACK = 2,
		SORT_INSIDEOUT = 3,
		SORT_OUTSIDEIN = 4
	};

	/** Predefined parameters; gr::PARAM_NAMES holds their names. */
	enum ParamType : int
	{
		PARAM_NONE = 0,
		PARAM_CAMERAP,
		PARAM_WORLDTM,
		PARAM_VIEWTM,
		PARAM_VIEWTMINV,
		PARAM_VIEWPROJTM,
		PARAM_PROJTM,
		PARAM_TOTALTM,
		PARAM_BONEWORLDTM,
		PARAM_TIME,
		PARAM_LIGHTP0,
		PARAM_LIGHTP1,
		PARAM_LIGHTP2,
		PARAM_LIGHTP3,
		PARAM_LIGHTP4,
		PARAM_LIGHTP5,
		PARAM_LIGHTP6,
		PARAM_LIGHTP7,
		PARAM_LIGHTC0,
		PARAM_LIGHTC1,
		PARAM_LIGHTC2,
		PARAM_LIGHTC3,
		PARAM_LIGHTC4,
		PARAM_LIGHTC5,
		PARAM_LIGHTC6,
		PARAM_LIGHTC7,
		PARAM_COUNT
	};

	Shader() : ContextObject(CLASSID_SHADER) {}

	virtual Shader* clone() const = 0;
	virtual void setTechnique(const char* name) = 0;
	virtual bool hasTechnique(const char* name) = 0;
	virtual void setTexture(ParamType param, BaseTexture* texture) = 0;
	virtual void setTexture(const char* name, BaseTexture* texture) = 0;
	virtual void setMatrix(ParamType param, const math::float4x4& m) = 0;
	virtual void setMatrix(const char* name, const math::float4x4& m) = 0;
	virtual void setMatrixArray(ParamType param, math::float4x4** matrices, int count) = 0;
	virtual void setVector(ParamType param, const math::float4& v) = 0;
	virtual void setVector(const char* name, const math::float4& v) = 0;
	virtual void setFloat(ParamType param, float v) = 0;
	virtual void setFloat(const char* name, float v) = 0;
	virtual BaseTexture* getTexture(const char* name) = 0;
	virtual math::float4x4 getMatrix(const char* name) = 0;
	virtual math::float4 getVector(const char* name) = 0;
	virtual float getFloat(const char* name) = 0;
	/** Returns the number of passes. */
	virtual int begin() = 0;
	virtual void beginPass(int pass) = 0;
	virtual void endPass() = 0;
	virtual void end() = 0;
	virtual void setName(const lang::String& name) = 0;
	virtual void setSort(SortType sort) = 0;
	virtual int priority() const = 0;
	virtual SortType sort() const = 0;
	virtual bool enabled() const = 0;
	virtual const lang::String& name() const = 0;
	virtual int flags() const = 0;

	/** The parameter's name ("NONE" .. "LIGHTC7"); "NONE" for values outside 0..25. */
	static const char* toString(ParamType param);
};

/** Names of the predefined shader parameters, indexed by Shader::ParamType. */
extern const char* const PARAM_NAMES[Shader::PARAM_COUNT];

} // gr

#endif
