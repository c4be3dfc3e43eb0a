function ok() Helper.EndFunction() end
local t = setmetatable({}, { __index = function() error("no such key") end })
return t.missing
