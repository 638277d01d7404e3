 ARM , ARM , 0 , 0 , 0 , 0 , 0 
 ARM , ARM , 0 , 90 , 0 , 0 , 0 
 ARM , ARM , 0 , 180 , 0 , 0 , 0 
 ARM , ARM , 0 , 270 , 0 , 0 , 0 
