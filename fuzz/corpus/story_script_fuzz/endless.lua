branch = branch or {}
function branch.loop()
  Helper.ShowText("", "Round and round.")
  while true do end
end
function branch.pcall_loop()
  while true do pcall(function() while true do end end) end
end
function branch.coroutine_loop()
  local co = coroutine.wrap(function() while true do coroutine.yield() end end)
  while true do co() end
end
function branch.deep() local function f(n) return f(n + 1) + 1 end f(1) end
start = branch.loop
